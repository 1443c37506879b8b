// What scripts/play prints after a run, from the report the run left: each report is a small
// CP949 fixture, and the summary must read it in UTF-8, keep every failure line and say
// plainly when the report is cut short or missing.
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const std::string kClosing = "\r\n프로젝트 Tevrolin 정상 종료\r\n\r\n프로그램 진행시간 12초\r\n"
                             "평균 초당 프레임 60.000000프레임\r\n";

// started: the run's start in nanoseconds since the epoch, or -1 for none given.
std::string SummaryOfBytes(const std::string& bytes, int status, long long started = -1) {
    TempDirectory dir;
    WriteFileBytes("보고서.txt", bytes);
    std::string command = std::string(TEVROLIN_SOURCE_DIR) + "/scripts/report-summary " +
                          dir.path() + "/보고서.txt " + std::to_string(status);
    if (started >= 0) {
        command += ' ';
        command += std::to_string(started);
    }
    command += " 2>&1";
    return CommandOutput(command);
}

std::string Summary(const std::string& reportUtf8, int status, bool writeReport = true) {
    if (writeReport) {
        return SummaryOfBytes(Cp949(reportUtf8), status);
    }
    TempDirectory dir;
    return CommandOutput(std::string(TEVROLIN_SOURCE_DIR) + "/scripts/report-summary " +
                         dir.path() + "/보고서.txt " + std::to_string(status) + " 2>&1");
}

struct SummaryCase {
    const char* name;
    std::string report;
    int status;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

TEST(ReportSummary, ShowsTheOutcomeAndEveryFailureLineInUtf8) {
    SKIP_WITHOUT(Shell);
    const std::vector<SummaryCase> cases = {
        {"a clean run",
         "프로젝트 Tevrolin 시작\r\nhangul.fnt파일 로드\r\n다이렉트 드로우 생성\r\n" + kClosing,
         0,
         {"exit status 0", "    프로젝트 Tevrolin 정상 종료", "    프로그램 진행시간 12초",
          "평균 초당 프레임 60.000000프레임", "No failure line"},
         {"hangul.fnt", "failure line(s)"}},
        {"no display and a missing picture",
         "프로젝트 Tevrolin 시작\r\n다이렉트 드로우 생성 실패\r\nback.pcx파일이 없습니다.\r\n"
         "화면을 쓸 수 없어 게임을 끝냅니다.\r\n" +
             kClosing,
         2,
         {"exit status 2", "3 failure line(s)", "    다이렉트 드로우 생성 실패",
          "    back.pcx파일이 없습니다.", "    화면을 쓸 수 없어 게임을 끝냅니다.", "정상 종료"},
         {"No failure line"}},
        {"a run killed before its end",
         "프로젝트 Tevrolin 시작\r\n다이렉트 드로우 생성\r\n",
         137,
         {"exit status 137", "cut short", "No failure line"},
         {"정상 종료"}},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = Summary(c.report, c.status);
        for (const std::string& text : c.shown) {
            EXPECT_NE(out.find(text), std::string::npos) << "missing \"" << text << "\" in\n"
                                                         << out;
        }
        for (const std::string& text : c.notShown) {
            EXPECT_EQ(out.find(text), std::string::npos) << "unexpected \"" << text << "\" in\n"
                                                         << out;
        }
        EXPECT_NE(out.find("iconv -f cp949 -t utf-8 '"), std::string::npos) << out;
        EXPECT_EQ(out.find('\r'), std::string::npos) << "CR left in the terminal's lines";
    }
}

TEST(ReportSummary, AFlipFailingEveryFrameShowsAFewLinesAndTheCount) {
    SKIP_WITHOUT(Shell);
    std::string report = "프로젝트 Tevrolin 시작\r\n";
    for (int i = 0; i < 500; ++i) {
        report += "플리핑 실패\r\n";
    }
    std::string out = Summary(report + kClosing, 0);
    EXPECT_NE(out.find("500 failure line(s)"), std::string::npos) << out;
    EXPECT_NE(out.find("... and 488 more"), std::string::npos) << out;
    EXPECT_LT(out.size(), 2000u) << out;
}

TEST(ReportSummary, SaysSoWhenNoReportWasWritten) {
    SKIP_WITHOUT(Shell);
    std::string out = Summary("", 1, false);
    EXPECT_NE(out.find("wrote no report"), std::string::npos) << out;
    EXPECT_NE(out.find("exit status 1"), std::string::npos) << out;
}

// Whatever a report holds (escape sequences, bells, bytes that are no CP949), the terminal
// gets no control character from the summary, and the failure line is still shown.
TEST(ReportSummary, ShowsNoControlByteWhateverTheReportHolds) {
    SKIP_WITHOUT(Shell);
    std::string bytes = Cp949("프로젝트 Tevrolin 시작\r\n이미지 파일 ") +
                        "\x1B]0;x\x07\x1B[2J\x08\x7F" + Cp949(" 가 없습니다.\r\n") +
                        "\xC9\xA1\x9B\r\n" + Cp949(kClosing);
    std::string out = SummaryOfBytes(bytes, 0);
    for (char c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u == '\n' || (u >= 0x20 && u != 0x7F)) << "control byte " << int(u) << " in\n"
                                                           << out;
    }
    EXPECT_NE(out.find("\\x1B[2J\\x08\\x7F 가 없습니다."), std::string::npos) << out;
    EXPECT_NE(out.find("정상 종료"), std::string::npos) << out;
}

// A report older than the run (one the run could not replace) is not taken for the run's:
// the summary says this run wrote none and shows none of the old lines.
TEST(ReportSummary, AnOlderRunsReportIsNotShownAsThisRuns) {
    SKIP_WITHOUT(Shell);
    std::string report = Cp949("프로젝트 Tevrolin 시작\r\n" + kClosing);
    long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::string later = SummaryOfBytes(report, 1, now + 5000000000LL);
    EXPECT_NE(later.find("This run wrote no report"), std::string::npos) << later;
    EXPECT_EQ(later.find("정상 종료"), std::string::npos) << later;
    EXPECT_NE(later.find("exit status 1"), std::string::npos) << later;
    // Written after the run started: the run's own.
    std::string own = SummaryOfBytes(report, 0, now - 1000000000LL);
    EXPECT_EQ(own.find("wrote no report"), std::string::npos) << own;
    EXPECT_NE(own.find("정상 종료"), std::string::npos) << own;
}

} // namespace
