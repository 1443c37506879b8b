/*
 * Drives the frame cycle on the emulated display: DisplayInit gives the game a locked back buffer
 * in BackBits, the primitives draw into it, and PresentFrame flips and locks the next one. The
 * tests check which buffer is where, what the report and counters say, and how the clock moves.
 * EmulatedFailOperation makes chosen calls fail, to show which failures a frame survives and which
 * end the display.
 */
#include "platform/emulated/emulated.h"
#include "tests/display/display_fixture.h"

#include <cstring>

namespace {

bool BackBufferAll(unsigned char value) {
    const unsigned char* bytes = EmulatedBackBuffer();
    for (int i = 0; i < 640 * 480; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

TEST_F(DisplayTest, FlipShowsTheFrameAndHandsOverTheOtherBuffer) {
    DisplayInit();
    // Kept before PresentFrame moves BackBits: after the flip this same address must be the front
    // buffer.
    unsigned char* drawn = BackBits;
    ClearFrame(7);
    PutPixel(639, 479, 9);
    PresentFrame();
    ASSERT_NE(HeadlessLastFrame(), nullptr);
    const std::vector<unsigned char>& shown = HeadlessLastFrame()->indices;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 7), 640 * 480 - 1);
    EXPECT_EQ(shown.back(), 9);
    EXPECT_NE(BackBits, drawn);
    EXPECT_EQ(BackBits, EmulatedBackBuffer());
    EXPECT_EQ(EmulatedFrontBuffer(), drawn);
    EXPECT_EQ(FrameCount, 1.0);
}

TEST_F(DisplayTest, AFailedFlipIsLoggedAndStillCounted) {
    DisplayInit();
    // Only the second flip fails, so three frames are counted but two are shown.
    EmulatedFailOperation("Flip", 2);
    for (int frame = 0; frame < 3; ++frame) {
        PresentFrame();
    }
    EXPECT_EQ(Count(Report(), "플리핑 실패"), 1);
    EXPECT_EQ(FrameCount, 3.0);
    EXPECT_EQ(HeadlessPresentedFrames(), 2);
    EXPECT_NE(BackBits, nullptr);
}

// A frame without a back buffer draws nothing; the frames go on and the next lock that
// succeeds gives the game its buffer back.
TEST_F(DisplayTest, FramesWhoseLockFailedDrawNothingUntilALockSucceeds) {
    DisplayInit();
    // Calls are counted from here, so the lock made by DisplayInit is not among them: the next
    // three fail and the fourth succeeds.
    EmulatedFailOperation("Lock", 1, 3);
    for (int frame = 0; frame < 3; ++frame) {
        PresentFrame();
        EXPECT_EQ(BackBits, nullptr);
        ClearFrame(5);
        PutPixel(10, 10, 5);
        // BackBits is null here, so the surface is read through the emulator to show that neither
        // primitive reached it.
        EXPECT_TRUE(BackBufferAll(0));
        EXPECT_TRUE(DisplayReady());
    }
    PresentFrame();
    EXPECT_EQ(BackBits, EmulatedBackBuffer());
    // A single successful lock ends the streak, so scattered failures do not add up to
    // MAX_FAILED_LOCKS.
    EXPECT_EQ(FailedLocks, 0);
    EXPECT_EQ(Count(Report(), "Lock 실패"), 3);
    // A buffer that was never locked must not produce an unlock error as well.
    EXPECT_EQ(Count(Report(), "UnLock 실패"), 0);
    EXPECT_EQ(FrameCount, 4.0);
}

TEST_F(DisplayTest, AFailedUnlockIsLoggedAndTheAddressKept) {
    DisplayInit();
    EmulatedFailOperation("Unlock", 1);
    PresentFrame();
    EXPECT_EQ(Count(Report(), "UnLock 실패"), 1);
    EXPECT_EQ(BackBits, EmulatedBackBuffer());
}

TEST_F(DisplayTest, AnUnbrokenStreakOfFailedLocksGivesUpTheDisplay) {
    DisplayInit();
    EmulatedFailOperation("Lock");
    // Starts at 1, so this makes MAX_FAILED_LOCKS - 1 failures and the display must still be
    // ready; the next frame reaches the limit.
    for (int frame = 1; frame < MAX_FAILED_LOCKS; ++frame) {
        PresentFrame();
    }
    EXPECT_TRUE(DisplayReady());
    PresentFrame();
    EXPECT_FALSE(DisplayReady());
}

TEST_F(DisplayTest, EachRetraceAdvancesTheClockByASixtiethOfASecond) {
    HeadlessSetTime(100);
    DisplayInit();
    std::vector<int> hooked;
    std::vector<DWORD> times;
    HeadlessSetFrameHook([&](int frame) {
        hooked.push_back(frame);
        times.push_back(HeadlessTime());
    });
    for (int frame = 0; frame < 60; ++frame) {
        PresentFrame();
    }
    ASSERT_EQ(hooked.size(), 60u);
    EXPECT_EQ(hooked.front(), 0);
    EXPECT_EQ(hooked.back(), 59);
    // A sixtieth of a second is 16.67 ms, and the remainder is carried: 100 becomes 116, 133, 150.
    // Adding 16 each time would give 132 for the second frame and 1060 instead of 1100 after
    // sixty.
    EXPECT_EQ(times[0], 116u);
    EXPECT_EQ(times[1], 133u);
    EXPECT_EQ(times[2], 150u);
    EXPECT_EQ(HeadlessTime(), 1100u);

    HeadlessSetRetraceAdvancesClock(false);
    PresentFrame();
    EXPECT_EQ(HeadlessTime(), 1100u);
    // The hook refers to this test's local vectors, so it must be gone before they are.
    HeadlessSetFrameHook(nullptr);
}

TEST_F(DisplayTest, EveryPresentedFrameCanBeCaptured) {
    DisplayInit();
    HeadlessCaptureFrames(true);
    for (unsigned char colour = 1; colour <= 3; ++colour) {
        ClearFrame(colour);
        PresentFrame();
    }
    const std::vector<HeadlessFrame>& frames = HeadlessCapturedFrames();
    ASSERT_EQ(frames.size(), 3u);
    for (unsigned char colour = 1; colour <= 3; ++colour) {
        // One sample is enough, as ClearFrame gives the whole frame one colour; index 76800 is the
        // first pixel of row 120.
        EXPECT_EQ(frames[colour - 1u].indices[320 * 240], colour);
    }
}

TEST_F(DisplayTest, WithoutADisplayPresentingCallsNothing) {
    // Drops the calls logged so far, so that the log shows only what the next two functions do.
    HeadlessClearCallLog();
    PresentFrame();
    LockBackBuffer();
    EXPECT_EQ(BackBits, nullptr);
    EXPECT_TRUE(HeadlessCallLog().empty());
    EXPECT_EQ(EmulatedFlipCalls(), 0);
    EXPECT_FALSE(DisplayReady());
}

} // namespace
