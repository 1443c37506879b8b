#include "app/app.h"
#include "platform/files.h"
#include "report/report.h"
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path ReportName = NativePath("보고서.txt");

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

// A text longer than one write takes goes out in pieces: a line break on either side of a
// piece's end still becomes CR LF, and nothing is lost or doubled.
TEST_F(ReportTest, TextsLongerThanOneWriteArriveWhole) {
    for (std::size_t breakAt : {2045u, 2046u, 2047u, 2048u, 4100u}) {
        SCOPED_TRACE(breakAt);
        StartReport();
        std::string text(5000, 'w');
        text[breakAt] = '\n';
        LogLine(text.c_str());
        std::string expected = text.substr(0, breakAt) + "\r\n" + text.substr(breakAt + 1) + "\r\n";
        EXPECT_EQ(ReadReport(), expected);
    }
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

TEST_F(ReportTest, UnwritableReportDropsLinesAndSaysSoOnce) {
    SKIP_WITHOUT(CapturedStderr);
    // A non-empty directory in the report's place can be neither removed nor opened for
    // writing, by root as by anyone.
    ASSERT_TRUE(fs::create_directory(ReportName));
    WriteFileBytes("보고서.txt/keep", "x");
    ::testing::internal::CaptureStderr();
    LogRunStart();
    LogLine("dropped");
    EXPECT_EQ(LogPrintf(1, "%s", "dropped too"), 1);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ReportComplete());
    EXPECT_EQ(ReadFileBytes("보고서.txt/keep"), "x");
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one message: " << said;
}

// Whatever a user leaves under the report's name, the run's lines go to a new regular file
// in the working directory or nowhere: never through a link, into another file's data, a
// FIFO or a device, and a directory of that name is never removed.
struct PlantedName {
    const char* name;
    std::vector<Ability> needs;
    std::function<void()> plant;
    bool reportWritten;
};

void PrintTo(const PlantedName& planted, std::ostream* out) {
    *out << planted.name;
}

class PlantedNameTest : public ::testing::TestWithParam<PlantedName> {};

TEST_P(PlantedNameTest, NothingUnderTheReportsNameLeadsItElsewhere) {
    const PlantedName& c = GetParam();
    SKIP_WITHOUT(CapturedStderr);
    for (Ability ability : c.needs) {
        if (const char* lacking = Lacks(ability)) {
            GTEST_SKIP() << lacking;
        }
    }
    TempDirectory top;
    fs::create_directory("outside");
    WriteFileBytes("outside/victim", "precious");
    fs::create_directory("run");
    fs::current_path("run");
    c.plant();
    ::testing::internal::CaptureStderr();
    LogRunStart();
    LogLine("line");
    CloseReport();
    std::string said = ::testing::internal::GetCapturedStderr();
    fs::current_path(top.path());
    EXPECT_EQ(ReadFileBytes("outside/victim"), "precious");
    EXPECT_FALSE(fs::exists("outside/made"));
    auto status = fs::symlink_status(fs::path("run") / ReportName);
    if (c.reportWritten) {
        EXPECT_TRUE(fs::is_regular_file(status));
        EXPECT_EQ(ReadFileBytes("run/보고서.txt"),
                  Cp949("프로젝트 Tevrolin 시작") + "\r\nline\r\n");
        EXPECT_TRUE(ReportComplete());
        EXPECT_EQ(said, "");
    } else {
        EXPECT_TRUE(fs::exists(status)) << "left where it was";
        EXPECT_FALSE(fs::is_regular_file(status));
        EXPECT_FALSE(ReportComplete());
        EXPECT_NE(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReportTest, PlantedNameTest,
    ::testing::Values(
        PlantedName{"DanglingLink",
                    {Ability::SymbolicLinks},
                    [] { fs::create_symlink("../outside/made", ReportName); },
                    true},
        PlantedName{"LinkToAFile",
                    {Ability::SymbolicLinks},
                    [] { fs::create_symlink("../outside/victim", ReportName); },
                    true},
        PlantedName{"SecondNameOfAFile",
                    {Ability::HardLinks},
                    [] { fs::create_hard_link("../outside/victim", ReportName); },
                    true},
        PlantedName{"EmptyDirectory", {}, [] { fs::create_directory(ReportName); }, false},
        PlantedName{"Fifo", {Ability::Fifos}, [] { ASSERT_TRUE(MakeFifo(ReportName)); }, false},
        PlantedName{"LinkToADevice",
                    {Ability::SymbolicLinks, Ability::Devices},
                    [] { fs::create_symlink("/dev/null", ReportName); },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, ALinkPlantedDuringTheRunGetsNothing) {
    SKIP_WITHOUT(SymbolicLinks);
    SKIP_WITHOUT(CapturedStderr);
    WriteFileBytes("victim", "precious");
    LogRunStart();
    fs::remove(ReportName);
    fs::create_symlink("victim", ReportName);
    LogLine("after the swap");
    CloseReport();
    EXPECT_EQ(ReadFileBytes("victim"), "precious");
    // A later opening by name does not follow the link either.
    ::testing::internal::CaptureStderr();
    LogLine("reopened");
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadFileBytes("victim"), "precious");
    EXPECT_FALSE(ReportComplete());
}

TEST_F(ReportTest, StartingAgainEmptiesAReportOfAnEarlierRun) {
    LogRunStart();
    LogLine("first run");
    CloseReport();
    LogRunStart();
    EXPECT_EQ(ReadReport(), Cp949("프로젝트 Tevrolin 시작") + "\r\n");
}

// A file-size limit turns into failed writes, not a killed process: run in a child process
// so that the limit stays there. The line that crossed the limit was cut back whole, so the
// report holds the start line alone and decodes to its end.
TEST_F(ReportTest, AFileSizeLimitIsAFailedWriteThatIsSaid) {
    SKIP_WITHOUT(FileSizeLimit);
#if !defined(_WIN32)
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        // As the program does from its start.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogRunStart();
        LogLine("this line crosses the forty bytes the report may have");
        LogLine("and this one cannot be written at all");
        _exit(ReportComplete() ? 0 : 3);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, std::size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one message: " << said;
    EXPECT_EQ(ReadReport(), Cp949("프로젝트 Tevrolin 시작") + "\r\n");
#endif
}

// Bytes that start no CP949 character (a lone lead byte, an unmapped pair, a lead byte last)
// and control bytes a terminal would act on are written as \xNN; characters, tabs and line
// breaks as they are.
TEST_F(ReportTest, BytesThatAreNoCharacterAreWrittenAsEscapes) {
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {Cp949("가나") + "\t.ani", Cp949("가나") + "\t.ani"},
        {"a\x1B[2Jb\x07\x08\x7F\x01", "a\\x1B[2Jb\\x07\\x08\\x7F\\x01"},
        {"\x80x\xFF\xC8", "\\x80x\\xFF\\xC8"},
        {"\xC8\x20" + Cp949("가"), "\\xC8 " + Cp949("가")},
        {"\xC9\xA1", "\\xC9\\xA1"},
        {"cr\rin", "cr\\x0Din"},
    };
    for (const auto& c : cases) {
        StartReport();
        LogPrintf(0, "[%s]", c.text.c_str());
        EXPECT_EQ(ReadReport(), "[" + c.line + "]\r\n") << c.text;
    }
    // Every byte escaped still fits one write and nothing is cut.
    std::string controls(1000, '\x1B');
    StartReport();
    LogPrintf(0, "%s", controls.c_str());
    EXPECT_EQ(ReadReport().size(), 4000u + 2u);
}

// A file that is there but cannot be opened is told apart from a missing one, with the
// system's reason.
TEST_F(ReportTest, AFileThatCannotBeOpenedSaysWhy) {
    SKIP_WITHOUT(SymbolicLinks);
    fs::create_symlink("loop.ani", "loop.ani");
    std::FILE* file = nullptr;
    EXPECT_EQ(PlatformOpenForReading("loop.ani", &file), FILE_UNOPENABLE);
    EXPECT_EQ(file, nullptr);
    LogCannotOpen("loop.ani");
    EXPECT_EQ(ReadReport(),
              Cp949("loop.ani 파일을 열 수 없습니다 (") + std::strerror(ELOOP) + ").\r\n");
    EXPECT_EQ(PlatformOpenForReading("missing.ani", &file), FILE_MISSING);
}

TEST_F(ReportTest, FileExistsMeansARegularFileThatCanBeRead) {
    EXPECT_FALSE(FileExists("missing.txt"));
    WriteFileBytes("here.txt", "x");
    EXPECT_TRUE(FileExists("here.txt"));
    WriteFileBytes("이미지.txt", "x");
    EXPECT_TRUE(FileExists(Cp949("이미지.txt").c_str()));
    fs::create_directory("directory");
    EXPECT_FALSE(FileExists("directory"));
}

// What is not a regular file, under a name or behind a link, does not exist for the game.
TEST_F(ReportTest, FileExistsFollowsLinksAndRefusesFifosAndDevices) {
    SKIP_WITHOUT(SymbolicLinks);
    SKIP_WITHOUT(Fifos);
    SKIP_WITHOUT(Devices);
    WriteFileBytes("here.txt", "x");
    fs::create_symlink("here.txt", "link.txt");
    EXPECT_TRUE(FileExists("link.txt"));
    ASSERT_TRUE(MakeFifo("fifo"));
    for (const char* name : {"fifo", "/dev/zero"}) {
        EXPECT_FALSE(FileExists(name)) << name;
    }
}

} // namespace
