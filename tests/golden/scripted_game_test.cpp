// Golden frames of the scripted game, and the README's screenshot of one of them.
#include "game/objects.h"
#include "tests/golden/golden.h"
#include "tests/support/test_support.h"
#include "tools/scripted_game/scripted_game.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ScriptedGameGolden, MoveShootDownTheFirstEnemyAndTakeHits) {
    const std::vector<GoldenFrame> golden = {
        {40, "figure-moved-up", "e2c85b0b89c84255"},
        {62, "first-enemy-enters", "ae4e5028ed91e222"},
        {150, "first-hit", "2c7f14f68d786165"},
        {155, "first-hit-burst-falls", "5192a314829ddaa1"},
        {170, "shot-down", "a57cc8cb5971cf03"},
        {185, "falling-and-moving", "ecfefbaf1774eb72"},
        {300, "three-enemies", "7dc20cf9958897d9"},
        {445, "runner-strikes", "fc8fac077628fba9"},
        {455, "strike-lands", "9c2e0d6ac95cdcbd"},
        {498, "shot-hits-figure", "52a790c4b3536029"},
        {500, "last-frame", "9220b26ba20a93f2"},
    };
    // The whole script plays before any check, so Score and Lives below hold what the game left at
    // its end. run.frames has one picture for each entry of golden, in the same order.
    ScriptedRun run = RunScriptedGame(ScriptedGameInput(), SCRIPTED_GAME_LAST_FRAME, golden);
    EXPECT_EQ(run.presented, 502);
    EXPECT_EQ(Score, 100);
    EXPECT_EQ(Lives, 18);
    ExpectGoldenFrames(golden, run);

    // The screenshot in docs/ must still be this frame, as the build writes it.
    auto shot = std::find_if(golden.begin(), golden.end(),
                             [](const GoldenFrame& g) { return g.frame == SCREENSHOT_FRAME; });
    // The search result doubles as the index into run.frames, and end() would point one past the
    // kept pictures, so the test has to stop here when SCREENSHOT_FRAME is not in the table.
    ASSERT_NE(shot, golden.end());
    const HeadlessFrame& frame = run.frames[std::size_t(shot - golden.begin())];
    TempDirectory dir;
    ASSERT_TRUE(
        HeadlessWritePng("shot.png", frame.indices.data(), 640, 480, 640, frame.palette.data()));
    // Whole file bytes are compared, so a change in how the PNG is written fails this even when
    // the picture is the same. EXPECT_TRUE around == keeps a failure from dumping both files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadFileBytes(std::string(TEVROLIN_SOURCE_DIR) + "/docs/screenshot.png") ==
                ReadFileBytes("shot.png"))
        << "docs/screenshot.png is no longer the frame " << SCREENSHOT_FRAME
        << " the game draws; after a deliberate change, look at " << TEVROLIN_BINARY_DIR
        << "/screenshot.png (the build writes it) and copy it over docs/screenshot.png";
}

} // namespace
