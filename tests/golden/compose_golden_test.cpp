// Golden frames of the composed screen: the first frames of a run and the cross-hair moved.
#include "tests/golden/golden.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeGolden, FirstFramesOfARun) {
    // Frame 79 is the first with the front strip back at offset 0.
    const std::vector<GoldenFrame> golden = {
        {0, "first-frame", "a4a464a562ffea4d"},
        {1, "second-frame", "44c7d8475946b9e2"},
        {79, "front-strip-at-zero", "eccd338ad1d863f8"},
    };
    ScriptedRun run = RunScriptedGame({}, 80, golden);
    ExpectGoldenFrames(golden, run);
}

TEST(ComposeGolden, CrossHairFollowsTheMouse) {
    const std::vector<GoldenFrame> golden = {
        {4, "mouse-never-moved", "4128e5d769aa6924"},
        {5, "mouse-at-320-240", "80d741e9e7b77c6f"},
        {9, "mouse-at-633-477", "6f4a066fcd3babc9"},
    };
    ScriptedRun run =
        RunScriptedGame({MouseMoveAt(5, 320, 240), MouseMoveAt(9, 633, 477)}, 10, golden);
    ExpectGoldenFrames(golden, run);
}

} // namespace
