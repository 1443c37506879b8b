// The real program in a working directory that a careless or hostile user has prepared:
// things that are not files under the names it reads, links and a FIFO under its report's
// name, a directory it may not write, and a limit on the size of the files it writes.
#include "tests/e2e/e2e_support.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test prepares its own copy of the game's data, runs the real program there under a virtual
// X server, and judges the run from outside by its exit status, its standard error and the report
// it leaves. SetUp makes the server and the copy, and the test then plants its obstacles, mostly
// before constructing GameProcess, since that starts the program at once. PlayAndEsc carries a run
// through to its end, while the signal and lost-server tests wait and end it themselves. Report
// and ReportHas read the report back from the same directory.
class HostileDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Start()) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?): the end-to-end "
                            "runs of the real program are skipped";
        }
        // One level below the temporary directory, so that a test can put things beside the game's
        // directory and reach them with "../" links.
        gameDirectory = dir.path() + "/game";
        fs::create_directory(gameDirectory);
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            // A report among the source data is left out, so that one found after a run is not a
            // copied one.
            if (entry.is_regular_file() && entry.path().filename() != "보고서.txt") {
                fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
            }
        }
    }

    std::string Path(const std::string& name) const { return gameDirectory + "/" + name; }

    // Splits at CR LF. A final CR LF adds no empty line, while a tail without one is kept:
    // "a\r\nb" gives "a" and "b", "a\r\n" only "a".
    std::vector<std::string> Report() const {
        std::string bytes = ReadFileBytes(Path("보고서.txt"));
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(bytes.substr(start));
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Matches a whole line, not a part of one. The argument is UTF-8 and is converted first,
    // because the report's bytes are in code page 949.
    bool ReportHas(const char* utf8) const {
        std::vector<std::string> lines = Report();
        return std::find(lines.begin(), lines.end(), Cp949(utf8)) != lines.end();
    }

    TempDirectory dir;
    // Declared after dir, so it is destroyed first: the server ends before the directory object
    // goes.
    VirtualScreen screen;
    std::string gameDirectory;
};

// plant needs a free path: neither mkfifo nor the filesystem calls replace a file that is already
// there.
struct NotAFile {
    const char* name;
    void (*plant)(const std::string& path);
};

// Each kind defeats a plain read differently: opening a FIFO waits for a writer, a directory opens
// but cannot be read as a file, and /dev/zero never reaches an end.
const NotAFile NotFiles[] = {
    {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
    {"directory", [](const std::string& path) { fs::create_directory(path); }},
    {"/dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
};

TEST_F(HostileDirectory, NothingButAFileIsReadAndEscStillEndsTheRun) {
    const char* names[] = {"enemy0.ani", "player.ani",  "hud.ani",    "enemy1.ani",
                           "enemy2.ani", "ground.ani",  "enemy3.ani", "back.pcx",
                           "hangul.fnt", "english.fnt", "pravlen.ico"};
    for (const NotAFile& kind : NotFiles) {
        SCOPED_TRACE(kind.name);
        // Without this, lines from the previous kind's run could satisfy the checks below. On the
        // first round there is nothing to remove, which is no error.
        fs::remove(Path("보고서.txt"));
        for (const char* name : names) {
            // Clears the data file or the previous kind's plant. For a symlink this removes the
            // link itself, not /dev/zero.
            fs::remove_all(Path(name));
            kind.plant(Path(name));
        }
        GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
        EXPECT_EQ(PlayAndEsc(game), 0) << game.Errors();
        for (const char* line : {"이미지 파일 enemy0.ani 는 파일이 아닙니다.",
                                 "이미지 파일 enemy3.ani 는 파일이 아닙니다.",
                                 "back.pcx는 파일이 아닙니다.", "hangul.fnt는 파일이 아닙니다.",
                                 "english.fnt는 파일이 아닙니다.", "프로젝트 Tevrolin 정상 종료"}) {
            EXPECT_TRUE(ReportHas(line)) << line;
        }
        for (const char* line : {"back.pcx파일을 읽었습니다.", "hangul.fnt파일 로드"}) {
            EXPECT_FALSE(ReportHas(line)) << line;
        }
    }
}

TEST_F(HostileDirectory, AFifoAsTheImageListOrTheReportHangsNothing) {
    fs::remove(Path("이미지.txt"));
    mkfifo(Path("이미지.txt").c_str(), 0644);
    {
        GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
        EXPECT_EQ(PlayAndEsc(game), 0) << game.Errors();
        EXPECT_TRUE(ReportHas("이미지 목록파일 이미지.txt는 파일이 아닙니다."));
        EXPECT_TRUE(ReportHas("프로젝트 Tevrolin 정상 종료"));
    }
    // The run above may have left a report here, and mkfifo fails on a name that exists.
    fs::remove(Path("보고서.txt"));
    // No one reads this FIFO, so a plain blocking open for writing would wait forever.
    mkfifo(Path("보고서.txt").c_str(), 0644);
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    EXPECT_EQ(PlayAndEsc(game), 1) << "a run without its report is not a clean one";
    EXPECT_NE(game.Errors().find("incomplete"), std::string::npos) << game.Errors();
    EXPECT_TRUE(fs::is_fifo(Path("보고서.txt"))) << "left where it was";
}

TEST_F(HostileDirectory, LinksUnderTheReportsNameLeadNowhere) {
    WriteFileBytes(dir.path() + "/victim", "precious");
    // The target does not exist, and a plain creating open would follow the link and make it
    // beside the game's directory.
    fs::create_symlink("../made-by-the-game", Path("보고서.txt"));
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    // A link planted while the game runs, in place of the report it writes.
    int status = PlayAndEsc(game, 0.8, [&] {
        // Runs before Esc is released, so the closing lines are still to be written when the name
        // changes hands. Reopening the report by name would then reach victim.
        fs::remove(Path("보고서.txt"));
        fs::create_symlink("../victim", Path("보고서.txt"));
    });
    EXPECT_EQ(status, 0) << game.Errors();
    EXPECT_FALSE(fs::exists(dir.path() + "/made-by-the-game"));
    EXPECT_EQ(ReadFileBytes(dir.path() + "/victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(Path("보고서.txt"))) << "the planted link is left as it is";
}

TEST_F(HostileDirectory, AReadOnlyDirectoryIsSaidAndInTheExitStatus) {
    const std::string program = ProgramForAnOrdinaryUser(TEVROLIN_PROGRAM, dir.path());
    if (program.empty()) {
        GTEST_SKIP() << "user nobody cannot reach the temporary directory " << dir.path()
                     << ": a directory above it lets no one else through (TMPDIR chooses "
                        "another)";
    }
    // A report left over from an earlier run that may still be written is started anew.
    WriteFileBytes(Path("보고서.txt"), "an old run\r\n");
    // As root the file just written belongs to root, and the program, running as another user,
    // could not write it.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(Path("보고서.txt").c_str(), 65534, 65534), 0);
    }
    // Replaces the mode with read and enter for everyone. No entry can be created or removed now,
    // but an existing report can still be rewritten in place.
    fs::permissions(gameDirectory, fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    {
        GameProcess game(program, gameDirectory, AsAnOrdinaryUser);
        EXPECT_EQ(PlayAndEsc(game), 0) << game.Errors();
        std::vector<std::string> report = Report();
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.front(), Cp949("프로젝트 Tevrolin 시작")) << "not appended to";
        EXPECT_TRUE(ReportHas("프로젝트 Tevrolin 정상 종료"));
    }
    // Without one, there is no report to write.
    fs::permissions(gameDirectory, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(Path("보고서.txt"));
    // Removing the report needed write permission on the directory, not on the file; it is taken
    // away again before the second run.
    fs::permissions(gameDirectory, fs::perms::owner_write, fs::perm_options::remove);
    GameProcess game(program, gameDirectory, AsAnOrdinaryUser);
    EXPECT_EQ(PlayAndEsc(game), 1);
    std::string said = game.Errors();
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(Path("보고서.txt")));
    // Gives the owner the right to remove the directory's entries again.
    fs::permissions(gameDirectory, fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(HostileDirectory, AFileSizeLimitIsAFailedWriteNotAKilledGame) {
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory, [] {
        // An ignored signal stays ignored across exec. The default action would kill the program
        // at the limit, so exit status 1 shows that it deals with the signal itself.
        std::signal(SIGXFSZ, SIG_DFL);
        // The limit holds for each file separately, the one keeping standard error included. A
        // write that crosses byte 300 can be cut short, which is why the report must still end in
        // CR LF.
        rlimit limit{300, 300};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(PlayAndEsc(game), 1) << "not killed, and not a clean end either";
    std::string said = game.Errors();
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    std::string report = ReadFileBytes(Path("보고서.txt"));
    EXPECT_TRUE(report.size() <= 300u && report.ends_with("\r\n")) << "whole lines only";
}

// The terminal closed (SIGHUP) or a quit key pressed in it (SIGQUIT): the run ends as on
// SIGINT and SIGTERM, with its closing lines.
TEST_F(HostileDirectory, SighupAndSigquitEndTheRunWithItsClosingLines) {
    // By default either signal would kill the program, and WaitForExit would give 128 + signal
    // instead of 0.
    for (int signal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        fs::remove(Path("보고서.txt"));
        GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
        ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
        Sleep(0.8);
        game.Signal(signal);
        EXPECT_EQ(game.WaitForExit(10), 0) << game.Errors();
        std::vector<std::string> report = Report();
        ASSERT_GE(report.size(), 4u);
        // The normal-end line is the fourth from the end: in a report of 10 lines, index 6. The
        // size check above keeps the unsigned subtraction from wrapping.
        EXPECT_EQ(report[report.size() - 4], Cp949("프로젝트 Tevrolin 정상 종료"));
    }
}

TEST_F(HostileDirectory, TheXServersEndIsReportedWithTheClosingLines) {
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
    Sleep(0.8);
    // No key can reach the game after this, so it has to notice the loss and end by itself.
    screen.Kill();
    EXPECT_EQ(game.WaitForExit(10), 1) << "not a clean end: " << game.Errors();
    EXPECT_NE(game.Errors().find("X server"), std::string::npos) << game.Errors();
    // The loss shows in the exit status and in this line, yet the report must still be finished
    // with its usual closing lines.
    EXPECT_TRUE(ReportHas("화면을 잃어 플리핑하지 못했습니다"));
    std::vector<std::string> report = Report();
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(report[report.size() - 4], Cp949("프로젝트 Tevrolin 정상 종료"));
}

} // namespace
