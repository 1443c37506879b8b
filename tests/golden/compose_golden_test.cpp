// Golden frames of the composed screen: the first frames of a run and the cross-hair moved.
#include "tests/golden/golden.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeGolden, FirstFramesOfARun) {
    // Frame 79 is the first with the front strip back at offset 0.
    const std::vector<GoldenFrame> golden = {
        {0, "first-frame", "28c52cc1d3ad66e3"},
        {1, "second-frame", "80039a74f4be61ec"},
        {79, "front-strip-at-zero", "004034ed4b9ed732"},
    };
    ScriptedRun run = RunScriptedGame({}, 80, golden);
    ExpectGoldenFrames(golden, run);
}

TEST(ComposeGolden, CrossHairFollowsTheMouse) {
    const std::vector<GoldenFrame> golden = {
        {4, "mouse-never-moved", "55f5f186079f674e"},
        {5, "mouse-at-320-240", "428b7abfd69e119d"},
        {9, "mouse-at-633-477", "fa885572510766ff"},
    };
    ScriptedRun run =
        RunScriptedGame({MouseMoveAt(5, 320, 240), MouseMoveAt(9, 633, 477)}, 10, golden);
    ExpectGoldenFrames(golden, run);
}

} // namespace
