#!/bin/sh
# Starts the game in the player's own directory, $XDG_STATE_HOME/tevrolin
# (~/.local/state/tevrolin when it is unset), where the data files are linked: the game reads
# its data from, and writes its report into, the directory it starts in.
set -eu
data=/usr/share/games/tevrolin
case "${XDG_STATE_HOME:-}" in
/*) state=$XDG_STATE_HOME/tevrolin ;;
*) state=$HOME/.local/state/tevrolin ;;
esac
mkdir -p "$state"
# Links to data files a newer package no longer has go; the others point at this package's.
for link in "$state"/*; do
    if [ -L "$link" ] && [ ! -e "$link" ]; then
        case "$(readlink "$link")" in "$data"/*) rm -f "$link" ;; esac
    fi
done
for file in "$data"/*; do
    ln -sfn "$file" "$state/${file##*/}"
done
cd "$state"
status=0
/usr/lib/games/tevrolin/tevrolin "$@" || status=$?
echo "tevrolin: the report of this run is $state/보고서.txt (CP949: iconv -f cp949 -t utf-8 reads it)" >&2
exit "$status"
