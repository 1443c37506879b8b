/*
 * Runs the whole program through RunWinMain on the headless platform and checks how its frame loop
 * ends. Each test sets up its input or failure first, because RunWinMain comes back only when the
 * run is over. What the run left behind is then examined: FrameCount, the key state, the log of
 * system calls, or the lines of the report file.
 */
#include "app/input.h"
#include "display/display.h"
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    TempDirectory dir;
};

const char* const ClosingLines[] = {"", "프로젝트 Tevrolin 정상 종료", ""};

// Counts the closing lines from the end, so the number of lines logged in between does not matter.
// Six is the least that works: with n = 6 the opening line is 0 and the closing ones are 1 to 5,
// without overlap.
void ExpectNormalEnd(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines.front(), Cp949("프로젝트 Tevrolin 시작"));
    std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 5], Cp949(ClosingLines[0]));
    EXPECT_EQ(lines[n - 4], Cp949(ClosingLines[1]));
    EXPECT_EQ(lines[n - 3], Cp949(ClosingLines[2]));
    // The time and the rate differ from run to run, so only the start of these lines is compared;
    // rfind from position 0 finds nothing but a prefix.
    EXPECT_EQ(lines[n - 2].rfind(Cp949("프로그램 진행시간 "), 0), 0u) << Utf8(lines[n - 2]);
    EXPECT_EQ(lines[n - 1].rfind(Cp949("평균 초당 프레임 "), 0), 0u) << Utf8(lines[n - 1]);
}

TEST_F(FrameLoopTest, EscPressedAndReleasedDuringStartUpRunsExactlyOneFrame) {
    HeadlessKeyDown(VK_ESCAPE);
    HeadlessKeyUp(VK_ESCAPE);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FrameCount, 1.0);
    ExpectNormalEnd(ReadReportLines());
}

TEST_F(FrameLoopTest, WindowClosedFromOutsideEndsTheLoop) {
    HeadlessCloseWindow();
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FrameCount, 1.0);
    EXPECT_EQ(QuitRequested, 1);
    ExpectNormalEnd(ReadReportLines());
}

TEST_F(FrameLoopTest, HoldingEscDoesNotEnd) {
    HeadlessKeyDown(VK_ESCAPE);
    // The second press without a release stands for the keyboard's auto-repeat.
    HeadlessKeyDown(VK_ESCAPE);
    // Held Esc would run forever; a close after it ends the run instead.
    HeadlessCloseWindow();
    RunWinMain();
    EXPECT_TRUE(IsKeyDown(VK_ESCAPE));
    EXPECT_EQ(FrameCount, 1.0);
}

TEST_F(FrameLoopTest, WindowIsAPopupOfTheGameClassWithIconCursorAndNoPointer) {
    HeadlessCloseWindow();
    RunWinMain();
    const auto& calls = HeadlessCallLog();
    // Compares whole log entries, so every argument must match as it is spelled below.
    auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("RegisterClassExA(\"Tevrolin\")"));
    // From the file with the system's default size: 1 is IMAGE_ICON, 80 LR_LOADFROMFILE and
    // LR_DEFAULTSIZE.
    EXPECT_TRUE(has("LoadImageA(\"pravlen.ico\", 1, 0, 0, 80)"));
    EXPECT_TRUE(has("LoadCursorA(#32512)"));
    EXPECT_TRUE(has("GetStockObject(0)"));
    // 2147483648 is 0x80000000, the WS_POPUP bit; the same bits as a signed int, -2147483648, are
    // CW_USEDEFAULT for the position and size.
    EXPECT_TRUE(has("CreateWindowExA(0, \"Tevrolin\", \"Tevrolin\", 2147483648, -2147483648, "
                    "-2147483648, -2147483648, -2147483648)"));
    EXPECT_TRUE(has("ShowWindow(10)"));
    EXPECT_TRUE(has("ShowCursor(0)"));
    EXPECT_EQ(EmulatedCursorCount(), -1);
}

TEST_F(FrameLoopTest, ShortRunStillShowsAFrameRateNumber) {
    HeadlessCloseWindow();
    RunWinMain();
    std::string last = LastLine(ReadReportLines());
    // One frame of the 60 Hz display lasts 16 ms, and a run under a second is rated over them.
    EXPECT_EQ(last, Cp949("평균 초당 프레임 62.500000프레임"));
}

} // namespace

namespace {

TEST_F(FrameLoopTest, FailedDisplayEndsAtOnceAndTimesTheRunFromItsStart) {
    // The clock starts away from zero, so the 0 seconds expected below are the run's own length
    // and not the clock's reading.
    HeadlessSetTime(5000000);
    EmulatedFailOperation("DirectDrawCreate");
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FrameCount, 0.0) << "nothing is drawn or flipped without a display";
    std::vector<std::string> lines = ReadReportLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], Cp949("프로그램 진행시간 0초"));
    EXPECT_EQ(lines.back(), Cp949("평균 초당 프레임 0.000000프레임"));
}

} // namespace
