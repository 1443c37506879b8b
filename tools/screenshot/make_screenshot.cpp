// make_screenshot OUTPUT.png
// Plays the scripted game of the golden frames on the headless backend, in the current
// directory, which holds the data directory's files, and writes its screenshot frame as a
// PNG: the picture the README shows, kept in docs/screenshot.png.
#include "tools/scripted_game/scripted_game.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshot OUTPUT.png\n");
        return 2;
    }
    PlayedScript played = PlayScript(ScriptedGameInput(), SCREENSHOT_FRAME, {SCREENSHOT_FRAME});
    const HeadlessFrame& frame = played.frames.front();
    if (frame.indices.size() != 640u * 480u ||
        !HeadlessWritePng(argv[1], frame.indices.data(), 640, 480, 640, frame.palette.data())) {
        std::fprintf(stderr,
                     "make_screenshot: frame %d was not presented or %s cannot be written\n",
                     SCREENSHOT_FRAME, argv[1]);
        return 1;
    }
    return 0;
}
