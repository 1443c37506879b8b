// The resets of the subsystems, which every test's fresh start rests on.
#include "tests/support/fresh_state.h"
#include "tests/support/test_support.h"

#include "app/app.h"
#include "game/objects.h"
#include "platform/headless.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// All zero catches a start value that is not zero (Lives, Player, RandomState, the scroll);
// the other bytes catch a global a reset does not touch at all.
TEST(ResetTest, EveryGlobalGoesBackToItsStartValueWhateverItHeld) {
    for (unsigned char byte : {0x00, 0x5A, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(byte));
        FillGlobals(byte);
        ResetAllState();
        EXPECT_EQ(GlobalsOffTheirStartValues(), std::vector<std::string>());
    }
}

// A whole run leaves state in every subsystem and in the backend; after the reset a second
// run reports and shows exactly what the first did.
TEST(ResetTest, ARunAfterTheResetRepeatsTheFirstRun) {
    auto run = [] {
        HeadlessSetFrameHook([](int frame) {
            if (frame == 90) {
                HeadlessKeyUp(VK_ESCAPE);
            }
        });
        HeadlessMouseMove(300, 200);
        HeadlessLeftDown();
        HeadlessLeftUp();
        return RunWinMain();
    };
    TempDirectory dir;
    CopyDataDirectoryHere();
    EXPECT_EQ(run(), 0);
    std::string firstReport = Utf8(ReadReport());
    HeadlessFrame firstFrame = *HeadlessLastFrame();
    int firstFrames = HeadlessPresentedFrames();
    std::uint32_t firstRandom = RandomState;

    ResetAllState();
    std::remove("보고서.txt");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(Utf8(ReadReport()), firstReport);
    ASSERT_NE(HeadlessLastFrame(), nullptr);
    EXPECT_TRUE(HeadlessLastFrame()->indices == firstFrame.indices) << "the last frames differ";
    EXPECT_EQ(HeadlessPresentedFrames(), firstFrames);
    EXPECT_EQ(RandomState, firstRandom);
    HeadlessSetFrameHook(nullptr);
}

} // namespace
