// Golden frames of a scripted game: the figure moves, three clicks shoot the first enemy
// down, a chaser strikes the figure (frame 455) and a shot hits it (frame 498).
#include "game/objects.h"
#include "tests/golden/golden.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedGameGolden, MoveShootDownTheFirstEnemyAndTakeHits) {
    // The first enemy enters in frame 61 and walks right; each click pushes it 5 pixels
    // back, and the third, in frame 170, brings it down.
    const std::vector<ScriptedInput> script = {
        KeyDownAt(10, 'W'),
        KeyUpAt(40, 'W'),
        MouseMoveAt(100, 70, 160),
        LeftDownAt(150),
        LeftUpAt(150),
        MouseMoveAt(160, 75, 160),
        LeftDownAt(160),
        LeftUpAt(160),
        MouseMoveAt(170, 80, 160),
        LeftDownAt(170),
        LeftUpAt(170),
        KeyDownAt(180, 'S'),
        KeyDownAt(180, 'A'),
        KeyUpAt(200, 'A'),
        KeyUpAt(210, 'S'),
        MouseMoveAt(300, 500, 300),
    };
    const std::vector<GoldenFrame> golden = {
        {40, "figure-moved-up", "f15c8e1132cd776b"},
        {62, "first-enemy-enters", "d01f3ffa625ebd2c"},
        {150, "first-hit", "72a1b42f8f8a179b"},
        {155, "first-hit-burst-falls", "4e7b433b52579657"},
        {170, "shot-down", "c19ae387e7921461"},
        {185, "falling-and-moving", "c8092d3c85615edc"},
        {300, "three-enemies", "311a6ec06a0aa7af"},
        {445, "chaser-strikes", "477a0d4f7e275edf"},
        {455, "strike-lands", "4c576a180e7b25f3"},
        {498, "shot-hits-figure", "f7891a63f5138b5f"},
        {500, "last-frame", "66dc16ed74ccdf5c"},
    };
    ScriptedRun run = RunScriptedGame(script, 500, golden);
    EXPECT_EQ(run.presented, 502);
    EXPECT_EQ(Score, 100);
    EXPECT_EQ(Lives, 18);
    ExpectGoldenFrames(golden, run);
}

} // namespace
