/*
 * Runs the whole program headless and uses the frame hook to stage a fatal hit in the middle of a
 * run.
 */
#include "platform/headless.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_support.h"

namespace {

TEST(GameOverTest, TheFrameOfTheLastLifeIsShownAndTheRunEnds) {
    TempDirectory dir;
    CopyDataDirectoryHere();
    int livesAtLastHook = -99;
    HeadlessSetFrameHook([&](int frame) {
        livesAtLastHook = Lives;
        if (frame == 9) {
            // A shot one step above the figure's middle, and the last life.
            Lives = 1;
            Bullet[0] = {1, (Player.x + 50) * 256, (Player.y + 20) * 256, 7, 180};
            RebuildFreeSlots();
        }
    });
    EXPECT_EQ(RunWinMain(), 0);
    HeadlessSetFrameHook(nullptr);
    // Frames count from 0: the shot placed in the hook of frame 9 lands in frame 10, the eleventh
    // and last one shown.
    EXPECT_EQ(HeadlessPresentedFrames(), 11);
    EXPECT_EQ(livesAtLastHook, 0);
    EXPECT_EQ(LastLine(ReadReportLines()).rfind(Cp949("평균 초당 프레임 "), 0), 0u);
}

} // namespace
