#include "app/app.h"
#include "report/report.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ReportTest : public ::testing::Test {
protected:
    TempDirectory dir;
};

TEST_F(ReportTest, StartLineIsCp949WithCrLf) {
    LogRunStart();
    EXPECT_EQ(ReadReport(), Cp949("프로젝트 Tevrolin 시작") + "\r\n");
    // The file carries its Korean name on disk.
    EXPECT_TRUE(NativeFileExists("보고서.txt"));
}

TEST_F(ReportTest, EveryLineBreakIsStoredAsCrLf) {
    LogLine("\nleading");
    LogPrintf(0, "%d page\n\t%d bytes", 3, 416);
    EXPECT_EQ(ReadReport(), "\r\nleading\r\n3 page\r\n\t416 bytes\r\n");
}

TEST_F(ReportTest, ResultBytesComeBackUnchanged) {
    EXPECT_EQ(LogStatus(1, "a"), 1);
    EXPECT_EQ(LogStatus(0, "b"), 0);
    EXPECT_EQ(LogPrintf(7, "c"), 7);
    EXPECT_EQ(ReadReport(), "a\r\nb\r\nc\r\n");
}

TEST_F(ReportTest, LongMessagesAreWrittenWhole) {
    std::string ninetyNine(99, 'x');
    LogPrintf(0, "%s", ninetyNine.c_str());
    std::string long300(300, 'y');
    LogPrintf(0, "%s|end", long300.c_str());
    EXPECT_EQ(ReadReport(), ninetyNine + "\r\n" + long300 + "|end\r\n");
}

TEST_F(ReportTest, OversizedMessageIsCutOnACharacterBoundary) {
    // 1022 ASCII bytes then a two-byte character: it does not fit and is not split.
    std::string text(1022, 'z');
    std::string korean = Cp949("가");
    LogPrintf(0, "%s%s", text.c_str(), korean.c_str());
    EXPECT_EQ(ReadReport(), text + "\r\n");
}

TEST_F(ReportTest, LeftoverReportIsDeletedAtStart) {
    WriteFileBytes("보고서.txt", "old run\r\n");
    LogRunStart();
    EXPECT_EQ(ReadReport(), Cp949("프로젝트 Tevrolin 시작") + "\r\n");
}

TEST_F(ReportTest, UnwritableReportDropsLinesQuietly) {
    // A non-empty directory in the report's place can be neither removed nor opened for
    // writing, by root as by anyone.
    ASSERT_EQ(mkdir("보고서.txt", 0755), 0);
    WriteFileBytes("보고서.txt/keep", "x");
    LogRunStart();
    LogLine("dropped");
    EXPECT_EQ(LogPrintf(1, "%s", "dropped too"), 1);
    EXPECT_EQ(ReadFileBytes("보고서.txt/keep"), "x");
}

TEST_F(ReportTest, FileExistsMeansReadable) {
    EXPECT_FALSE(FileExists("missing.txt"));
    WriteFileBytes("here.txt", "x");
    EXPECT_TRUE(FileExists("here.txt"));
    WriteFileBytes("이미지.txt", "x");
    EXPECT_TRUE(FileExists(Cp949("이미지.txt").c_str()));
}

} // namespace
