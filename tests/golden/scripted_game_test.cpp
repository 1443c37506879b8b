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
        {40, "figure-moved-up", "e2c85b0b89c84255"},
        {62, "first-enemy-enters", "ae4e5028ed91e222"},
        {150, "first-hit", "2c7f14f68d786165"},
        {155, "first-hit-burst-falls", "5192a314829ddaa1"},
        {170, "shot-down", "a57cc8cb5971cf03"},
        {185, "falling-and-moving", "ecfefbaf1774eb72"},
        {300, "three-enemies", "7dc20cf9958897d9"},
        {445, "chaser-strikes", "fc8fac077628fba9"},
        {455, "strike-lands", "9c2e0d6ac95cdcbd"},
        {498, "shot-hits-figure", "52a790c4b3536029"},
        {500, "last-frame", "9220b26ba20a93f2"},
    };
    ScriptedRun run = RunScriptedGame(script, 500, golden);
    EXPECT_EQ(run.presented, 502);
    EXPECT_EQ(Score, 100);
    EXPECT_EQ(Lives, 18);
    ExpectGoldenFrames(golden, run);
}

} // namespace
