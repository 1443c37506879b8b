// The real program's report whole from its first millisecond to its last byte: a disk that
// fills during loading and during play, standard descriptors closed at the start, signals in
// the first milliseconds, names of any bytes in the image list, and an old report that this
// run could not replace told apart from this run's.
#include "tests/e2e/e2e_support.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char ReportName[] = "보고서.txt";

class WholeReport : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Start()) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?): the end-to-end "
                            "runs of the real program are skipped";
        }
        gameDirectory = dir.path() + "/game";
        fs::create_directory(gameDirectory);
    }

    std::string Path(const std::string& name) const { return gameDirectory + "/" + name; }
    std::string Report() const { return ReadFileBytes(Path(ReportName)); }

    void CopyData() const {
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            if (entry.is_regular_file() && entry.path().filename() != ReportName) {
                fs::copy_file(entry.path(), Path(entry.path().filename()),
                              fs::copy_options::overwrite_existing);
            }
        }
    }

    // Whether iconv reads the report as CP949 to its last byte.
    bool ReportDecodes() const {
        return CommandOutput("iconv -f cp949 -t utf-8 '" + Path(ReportName) +
                             "' >/dev/null 2>&1 && echo whole") == "whole\n";
    }

    TempDirectory dir;
    VirtualScreen screen;
    std::string gameDirectory;
};

bool HasClosingLines(const std::string& report) {
    return report.find(Cp949("\r\n프로젝트 Tevrolin 정상 종료\r\n")) != std::string::npos &&
           report.find(Cp949("평균 초당 프레임")) != std::string::npos &&
           report.ends_with(Cp949("프레임\r\n"));
}

long long NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The game's directory is a 64 KB tmpfs of its own (root can mount one; elsewhere the cases
// skip, saying why). The data files are links to the data directory, so that the report alone
// lives on the small disk, and another process fills that disk.
class FullDisk : public WholeReport {
protected:
    void SetUp() override {
        WholeReport::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (mount("tevrolin-full", gameDirectory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                  "size=64k,mode=0755") != 0) {
            GTEST_SKIP() << "a 64 KB tmpfs could not be mounted (" << std::strerror(errno)
                         << "; it needs root, CAP_SYS_ADMIN): the full-disk runs are skipped";
        }
        mounted = true;
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            if (entry.is_regular_file() && entry.path().filename() != ReportName) {
                fs::create_symlink(entry.path(), Path(entry.path().filename()));
            }
        }
    }
    void TearDown() override {
        if (mounted) {
            umount2(gameDirectory.c_str(), MNT_DETACH);
        }
    }

    // Another process writes zeros until the disk is full, leaving free pages of 4 KB.
    void FillDisk(int leavePages = 0) const {
        RunCommand("head -c 1048576 /dev/zero >> '" + Path("fill") + "' 2>/dev/null; true");
        if (leavePages > 0) {
            RunCommand("truncate -s -" + std::to_string(leavePages * 4096) + " '" + Path("fill") +
                       "'");
        }
    }

    // The image list with lines naming missing files in front, so the report grows by known
    // amounts; each name gives one line "이미지 파일 NAME 가 없습니다.". The list lies beside
    // the small disk, linked into it.
    void WriteList(const std::vector<int>& nameLengths) const {
        std::string list;
        int n = 0;
        for (int length : nameLengths) {
            std::string name = std::to_string(n++) + "-";
            name += std::string(std::size_t(std::max(0, length - int(name.size()))), 'p');
            list += "0 " + name + "\r\n";
        }
        std::string beside = dir.path() + "/이미지.txt";
        WriteFileBytes(beside, list + ReadFileBytes(DataDirectory() + "/이미지.txt"));
        fs::remove(Path("이미지.txt"));
        fs::create_symlink(beside, Path("이미지.txt"));
    }

    // The report's size once the game plays (every loading line written).
    long long ReportSizeInPlay(const std::vector<int>& nameLengths) {
        WriteList(nameLengths);
        GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
        long long size = -1;
        EXPECT_EQ(PlayAndEsc(game, 0.5, [&] { size = (long long)Report().size(); }), 0)
            << game.Errors();
        return size;
    }

    bool mounted = false;
};

// The disk fills while the game plays: the next line (the closing line) no longer fits in the
// report's last page and is cut back whole. The list is padded so that the report in play ends
// 10 bytes before a page's end, whatever the loading lines are.
TEST_F(FullDisk, FilledDuringPlayTheReportKeepsOnlyWholeLines) {
    long long bare = ReportSizeInPlay({});
    long long withOne = ReportSizeInPlay({50});
    ASSERT_GT(bare, 0);
    long long perLine = withOne - bare - 50;
    long long extra = ((4096 - 10 - bare) % 4096 + 4096) % 4096;
    if (extra < perLine + 1) {
        extra += 4096;
    }
    // Names of at most 90 bytes, which the list takes whole.
    int lines = int((extra + perLine + 89) / (perLine + 90));
    long long names = extra - lines * perLine;
    std::vector<int> lengths(std::size_t(lines), int(names / lines));
    for (int i = 0; i < names % lines; ++i) {
        ++lengths[std::size_t(i)];
    }
    long long padded = ReportSizeInPlay(lengths);
    ASSERT_EQ(padded % 4096, 4086) << "the padding did not land where it was meant to";

    fs::remove(Path(ReportName));
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    EXPECT_EQ(PlayAndEsc(game, 0.5, [&] { FillDisk(); }), 1);
    std::string said = game.Errors();
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    std::string report = Report();
    EXPECT_EQ((long long)report.size(), padded) << "the torn closing line was not cut back";
    EXPECT_TRUE(report.ends_with("\r\n"));
    EXPECT_TRUE(ReportDecodes());
}

// The disk fills while the list is read: thousands of missing names give more report than
// the disk holds, and another process takes what is left of it once the report has begun.
TEST_F(FullDisk, FilledDuringLoadingTheReportKeepsOnlyWholeLines) {
    WriteList(std::vector<int>(3000, 40));
    FillDisk(8);
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    for (int i = 0; i < 10000 && Report().empty() && game.WaitForExit(0) == -1; ++i) {
        Sleep(0.0002);
    }
    FillDisk();
    EXPECT_EQ(PlayAndEsc(game, 0.3), 1);
    std::string said = game.Errors();
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    std::string report = Report();
    EXPECT_TRUE(report.starts_with(Cp949("프로젝트 Tevrolin 시작\r\n")));
    EXPECT_TRUE(report.ends_with("\r\n"));
    EXPECT_LT(report.size(), 64u * 1024u);
    EXPECT_TRUE(ReportDecodes());
}

// Started as some launchers start programs, with 0, 1 and 2 closed: each is /dev/null while
// the game runs, and the report holds only its own lines (a message on standard error, here
// for an unknown present path, goes nowhere instead of into the report).
TEST_F(WholeReport, ClosedStandardDescriptorsAreNullAndTheReportHoldsOnlyItsLines) {
    CopyData();
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory, [] {
        setenv("TEVROLIN_PRESENT", "no-such-path", 1);
        close(0);
        close(1);
        close(2);
    });
    int status = PlayAndEsc(game, 0.8, [&] {
        for (int fd = 0; fd <= 2; ++fd) {
            std::error_code error;
            fs::path target = fs::read_symlink(
                "/proc/" + std::to_string(game.pid()) + "/fd/" + std::to_string(fd), error);
            EXPECT_EQ(target, "/dev/null") << "descriptor " << fd << ": " << error.message();
        }
    });
    EXPECT_EQ(status, 0);
    std::string report = Report();
    EXPECT_TRUE(report.starts_with(Cp949("프로젝트 Tevrolin 시작\r\n")));
    EXPECT_TRUE(HasClosingLines(report));
    EXPECT_EQ(report.find("tevrolin:"), std::string::npos) << Utf8(report);
    for (std::size_t at = report.find('\n'); at != std::string::npos;
         at = report.find('\n', at + 1)) {
        EXPECT_TRUE(at > 0 && report[at - 1] == '\r') << "a bare LF at " << at;
    }
}

// Whether the process has a handler of its own for any of SIGINT, SIGTERM, SIGHUP and
// SIGQUIT: its main has begun, as it sets them first thing (holding the four back until
// all are set).
bool MainHasBegun(pid_t pid) {
    std::string status = ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
    std::size_t at = status.find("SigCgt:");
    if (at == std::string::npos) {
        return false;
    }
    unsigned long long caught = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    unsigned long long wanted = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        wanted |= 1ull << (signal - 1);
    }
    return (caught & wanted) != 0;
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT at 0 to 15 ms after the program's main began (seen as
// its first handler in place; SDL starts after): every run ends with its closing lines.
// Before main only the dynamic loader runs, mapping SDL's libraries; the time from exec to
// main is printed.
TEST_F(WholeReport, ASignalInTheFirstMillisecondsEndsTheRunWithItsClosingLines) {
    CopyData();
    std::vector<double> beforeMain;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (int delay : {0, 2, 5, 10, 15}) {
            for (int run = 0; run < 5; ++run) {
                SCOPED_TRACE(std::string(strsignal(signal)) + " after " + std::to_string(delay) +
                             " ms, run " + std::to_string(run));
                fs::remove(Path(ReportName));
                int execed[2];
                ASSERT_EQ(pipe2(execed, O_CLOEXEC), 0);
                GameProcess game(TEVROLIN_PROGRAM, gameDirectory, [&] { close(execed[0]); });
                close(execed[1]);
                char byte;
                while (read(execed[0], &byte, 1) < 0 && errno == EINTR) {
                }
                close(execed[0]);
                auto exec = std::chrono::steady_clock::now();
                while (!MainHasBegun(game.pid()) && game.WaitForExit(0) == -1) {
                }
                auto main = std::chrono::steady_clock::now();
                beforeMain.push_back(
                    std::chrono::duration<double, std::milli>(main - exec).count());
                if (delay > 0) {
                    Sleep(delay / 1000.0);
                }
                game.Signal(signal);
                int status = game.WaitForExit(15);
                EXPECT_EQ(status, 0) << game.Errors();
                EXPECT_TRUE(HasClosingLines(Report())) << Utf8(Report());
            }
        }
    }
    std::sort(beforeMain.begin(), beforeMain.end());
    std::printf("from exec to the handlers in main: median %.1f ms, %.1f to %.1f ms\n",
                beforeMain[beforeMain.size() / 2], beforeMain.front(), beforeMain.back());
}

// Names with control bytes and bytes that are no CP949 character are written as \xNN: the
// report decodes whole, closing lines included, and the terminal's summary holds no control
// byte.
TEST_F(WholeReport, NamesOfAnyBytesLeaveAReportThatDecodesAndASummaryWithoutControls) {
    CopyData();
    std::string list = "0 \x1B]0;title\x07\x1B[2J.ani\r\n1 bell\x07\x08\x7F.ani\r\n"
                       "2 \xC9\xA1\xFF\x80.ani\r\n3 " +
                       Cp949("가나.ani") + "\r\n";
    WriteFileBytes(Path("이미지.txt"), list);
    long long started = NowNanoseconds();
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    int status = PlayAndEsc(game);
    EXPECT_EQ(status, 0);
    std::string report = Report();
    EXPECT_TRUE(ReportDecodes()) << Utf8(report);
    EXPECT_TRUE(HasClosingLines(report));
    for (const char* name : {"\\x1B]0;title\\x07\\x1B[2J.ani", "bell\\x07\\x08\\x7F.ani",
                             "\\xC9\\xA1\\xFF\\x80.ani"}) {
        EXPECT_NE(report.find(name), std::string::npos) << name;
    }
    EXPECT_NE(report.find(Cp949("가나.ani")), std::string::npos);
    std::string summary = CommandOutput(std::string(TEVROLIN_SOURCE_DIR) +
                                        "/scripts/report-summary '" + Path(ReportName) + "' " +
                                        std::to_string(status) + " " + std::to_string(started));
    EXPECT_NE(summary.find("정상 종료"), std::string::npos) << summary;
    EXPECT_EQ(std::count_if(summary.begin(), summary.end(),
                            [](char c) {
                                unsigned char u = static_cast<unsigned char>(c);
                                return (u < 0x20 && u != '\n') || u == 0x7F;
                            }),
              0)
        << summary;
}

// A read-only directory holding another user's report of an earlier run: the run cannot
// replace it, and the summary says that this run wrote no report instead of showing the old
// run's closing lines.
TEST_F(WholeReport, AnOldReportThatCouldNotBeReplacedIsNotShownAsThisRuns) {
    CopyData();
    WriteFileBytes(Path(ReportName), Cp949("프로젝트 Tevrolin 시작\r\n\r\n프로젝트 Tevrolin "
                                           "정상 종료\r\n"));
    fs::permissions(Path(ReportName),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The run as nobody gets a copy of the program it can reach.
    const std::string program = ProgramForAnOrdinaryUser(TEVROLIN_PROGRAM, dir.path());
    if (program.empty()) {
        GTEST_SKIP() << "user nobody cannot reach the temporary directory " << dir.path()
                     << ": a directory above it lets no one else through (TMPDIR chooses "
                        "another)";
    }
    fs::permissions(gameDirectory, fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    Sleep(0.05);
    long long started = NowNanoseconds();
    int status;
    {
        GameProcess game(program, gameDirectory, AsAnOrdinaryUser);
        status = PlayAndEsc(game);
        EXPECT_EQ(status, 1) << game.Errors();
    }
    std::string summary = CommandOutput(std::string(TEVROLIN_SOURCE_DIR) +
                                        "/scripts/report-summary '" + Path(ReportName) + "' " +
                                        std::to_string(status) + " " + std::to_string(started));
    fs::permissions(gameDirectory, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_NE(summary.find("This run wrote no report"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("정상 종료"), std::string::npos) << summary;
}

} // namespace
