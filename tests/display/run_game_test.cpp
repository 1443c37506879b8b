/*
 * Runs the whole game through RunWinMain on the emulated display and judges it by its report, its
 * frame count and the objects left alive. One run ends normally with Esc, others fail at one
 * set-up step, and the last loses its buffer for good. Hooks and failures are put in place before
 * RunWinMain, which returns only when the game has ended.
 */
#include "platform/emulated/emulated.h"
#include "tests/display/display_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class RunGameDisplay : public ::testing::Test {
protected:
    // The report lines are converted to UTF-8 so that they can be compared with the literals in
    // this file.
    static Lines Report() {
        Lines lines;
        for (const std::string& line : ReadReportLines()) {
            lines.push_back(Utf8(line));
        }
        return lines;
    }
    TempDirectory dir;
};

// Esc, posted after the 119th flip, is pumped in frame 120, and the loop ends after it: two
// seconds of the emulated 60 Hz display.
TEST_F(RunGameDisplay, ANormalRunReportsTheSetUpInOrderAndSixtyFramesASecond) {
    HeadlessSetFrameHook([](int frame) {
        // The hook counts from 0, so 118 is the 119th flip.
        if (frame == 118) {
            HeadlessKeyDown(VK_ESCAPE);
            HeadlessKeyUp(VK_ESCAPE);
        }
    });
    EXPECT_EQ(RunWinMain(), 0);
    HeadlessSetFrameHook(nullptr);
    Lines report = Report();
    const Lines setUp = {
        "다이렉트 드로우 생성",           "협력수준 설정", "640*480 256컬러 화면 설정",
        "프라이 머리 서피스 생성",        "후면버퍼 생성", "피치 : 640",
        "640*480 256 컬러 화면 설정 완료"};
    // Finds the set-up lines only as one unbroken run in this order; other lines may come before
    // or after it.
    auto found = std::search(report.begin(), report.end(), setUp.begin(), setUp.end());
    EXPECT_NE(found, report.end());
    EXPECT_EQ(FrameCount, 120.0);
    const Lines end = {"", "프로젝트 Tevrolin 정상 종료", "", "프로그램 진행시간 2초",
                       "평균 초당 프레임 60.000000프레임"};
    ASSERT_GE(report.size(), end.size());
    EXPECT_EQ(Lines(report.end() - 5, report.end()), end);
    EXPECT_EQ(EmulatedLiveObjects(), 0);
}

// The parameter is the name of the operation whose first call fails.
class FailedSetUpRun : public RunGameDisplay, public ::testing::WithParamInterface<const char*> {};

// A game that cannot show anything ends before its first frame, with its report complete.
TEST_P(FailedSetUpRun, EndsAtOnceWithTheClosingLines) {
    EmulatedFailOperation(GetParam(), 1);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FrameCount, 0.0);
    EXPECT_EQ(EmulatedFlipCalls(), 0);
    EXPECT_EQ(EmulatedLiveObjects(), 0);
    Lines report = Report();
    ASSERT_GE(report.size(), 6u);
    // The closing block is five lines long, so the sixth from the end is the one just before it.
    EXPECT_EQ(report[report.size() - 6], "화면을 쓸 수 없어 게임을 끝냅니다.");
    EXPECT_EQ(report[report.size() - 4], "프로젝트 Tevrolin 정상 종료");
    // Only the start of the line is compared, since no frame was shown and the rate is not under
    // test.
    EXPECT_EQ(report.back().rfind("평균 초당 프레임 ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(EverySetUpStep, FailedSetUpRun,
                         ::testing::Values("DirectDrawCreate", "SetCooperativeLevel",
                                           "SetDisplayMode", "CreateSurface", "GetAttachedSurface",
                                           "Lock", "Unlock"));

TEST_F(RunGameDisplay, ADisplayThatNeverGivesItsBufferEndsTheRun) {
    // The first two locks are the set-up's; every later one fails.
    EmulatedFailOperation("Lock", 3, 1 << 30);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FrameCount, double(MAX_FAILED_LOCKS));
    Lines report = Report();
    EXPECT_EQ(std::count(report.begin(), report.end(), "Lock 실패"), MAX_FAILED_LOCKS);
    EXPECT_EQ(report[report.size() - 6], "화면을 쓸 수 없어 게임을 끝냅니다.");
}

} // namespace
