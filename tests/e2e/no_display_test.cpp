// The real program where there is no display to show it on: it must say so and stop, not run
// unseen; only a video driver asked for by name may be one that shows nothing.
#include "tests/e2e/e2e_support.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each change is a name and its value, or "" to unset it; made in the program's process.
std::function<void()> Environment(std::vector<std::pair<std::string, std::string>> changes) {
    // The list is captured by value, because the closure runs after this function's argument is
    // gone.
    return [changes] {
        for (const auto& [name, value] : changes) {
            // The last argument of setenv replaces a value inherited from the test run, so ":1999"
            // wins over a desktop's own DISPLAY.
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        }
    };
}

// Gives each test a game directory of its own, so that the report is read from the copy the
// program ran in and not from the shared data.
class NoDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        gameDirectory = dir.path() + "/game";
        fs::create_directory(gameDirectory);
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            if (entry.is_regular_file()) {
                fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
            }
        }
    }
    std::string ReportPath() const { return gameDirectory + "/보고서.txt"; }
    std::string Report() const { return Utf8(ReadFileBytes(ReportPath())); }

    TempDirectory dir;
    std::string gameDirectory;
};

TEST_F(NoDisplay, TheProgramSaysSoAndStopsWithAFailedStatus) {
    const struct {
        const char* name;
        const char* display;
    } cases[] = {
        {"no DISPLAY, as over SSH", ""},
        {"a DISPLAY with no server behind it", ":1999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A report left by the case before, or copied along with the data, would otherwise answer
        // the searches below.
        fs::remove(ReportPath());
        // The Wayland variables go too, or the compositor of the desktop running the tests could
        // serve as a display.
        GameProcess game(TEVROLIN_PROGRAM, gameDirectory,
                         Environment({{"DISPLAY", c.display},
                                      {"WAYLAND_DISPLAY", ""},
                                      {"XDG_RUNTIME_DIR", ""},
                                      {"SDL_VIDEODRIVER", ""}}));
        int status = game.WaitForExit(60);
        // -1 means still running after 60 s. The checks below need an ended program, so only the
        // next case goes on.
        if (status == -1) {
            ADD_FAILURE() << "still running: the game runs where nobody can see it";
            continue;
        }
        EXPECT_NE(status, 0);
        std::string errors = game.Errors();
        EXPECT_NE(errors.find("tevrolin: no display found"), std::string::npos) << errors;
        EXPECT_NE(errors.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << errors;
        EXPECT_NE(errors.find("WAYLAND_DISPLAY is not set"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("XDG_RUNTIME_DIR"), std::string::npos)
            << "the Wayland library's own line is not printed when the program says what is "
               "wrong\n"
            << errors;
        // The line ends matter: the success line is the beginning of the failure line, and only
        // "\r\n" straight after it tells the two apart.
        std::string report = Report();
        EXPECT_NE(report.find("다이렉트 드로우 생성 실패\r\n"), std::string::npos) << report;
        EXPECT_EQ(report.find("다이렉트 드로우 생성\r\n"), std::string::npos) << report;
        // The closing line must be there even though the status is a failure.
        EXPECT_NE(report.find("프로젝트 Tevrolin 정상 종료"), std::string::npos) << report;
    }
}

TEST_F(NoDisplay, ADriverThatShowsNothingRunsTheGameWhenAskedForByName) {
    GameProcess game(
        TEVROLIN_PROGRAM, gameDirectory,
        Environment({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}}));
    bool shown = false;
    // At most 600 tries of 0.05 s, about 30 s. WaitForExit(0) asks without waiting, so a program
    // that ends early ends the loop as well.
    for (int tries = 0; tries < 600 && !shown && game.WaitForExit(0) == -1; ++tries) {
        shown = Report().find("640*480 256 컬러 화면 설정 완료") != std::string::npos;
        Sleep(0.05);
    }
    EXPECT_TRUE(shown) << Report() << game.Errors();
    // Setting the screen mode is not enough: the program must still be running afterwards.
    EXPECT_EQ(game.WaitForExit(0), -1) << "the game ended by itself\n" << game.Errors();
    game.Signal(SIGKILL);
    game.WaitForExit(10);
}

} // namespace
