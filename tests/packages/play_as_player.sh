#!/bin/sh
# Run by scripts/test-packages as the ordinary user, inside xvfb-run: starts `tevrolin` as the
# desktop entry does, puts the pointer at the middle, takes a screenshot, holds D for half a
# second, takes another, releases Esc, and writes the exit status and the launcher's output
# into OUT (a directory that user may write).
set -u
out=$1
tevrolin >"$out/stdout" 2>"$out/stderr" &
game=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name Tevrolin >/dev/null; then
    echo "no window" >"$out/status"
    kill "$game"
    exit 1
fi
sleep 1
xdotool mousemove 320 240
sleep 0.5
import -window root -depth 8 "rgb:$out/start.rgb"
xdotool keydown d
sleep 0.5
xdotool keyup d
sleep 0.3
import -window root -depth 8 "rgb:$out/moved.rgb"
xdotool key Escape
wait "$game"
echo $? >"$out/status"
