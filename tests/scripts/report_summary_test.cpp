// What scripts/play prints after a run, from the report the run left: each report is a small
// CP949 fixture, and the summary must read it in UTF-8, keep every failure line and say
// plainly when the report is cut short or missing.
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kClosing = "\r\n프로젝트 Tevrolin 정상 종료\r\n\r\n프로그램 진행시간 12초\r\n"
                             "평균 초당 프레임 60.000000프레임\r\n";

std::string Summary(const std::string& reportUtf8, int status, bool writeReport = true) {
    TempDirectory dir;
    if (writeReport) {
        WriteFileBytes("보고서.txt", Cp949(reportUtf8));
    }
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

} // namespace
