// The Windows programs of the unpacked package, played under Wine in a virtual X server with
// the locale set to C.UTF-8 (not Korean), each in a fresh copy of the package. The package,
// Wine and the prefix come from the environment (scripts/test-windows sets them):
//     TEVROLIN_WINDOWS_PACKAGE  the unpacked folder
//     TEVROLIN_WINE             the wine64 loader
//     WINEPREFIX                a prefix of this test run's own
//     TEVROLIN_WINDOWS_IN_PLACE 1 to play in the folder itself (an installed game), not a copy
#include "tests/e2e/e2e_fixture.h"

#include "images/image_store.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

class UnderWine : public RealProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        package = Environment("TEVROLIN_WINDOWS_PACKAGE");
        wine = Environment("TEVROLIN_WINE");
        if (package.empty() || wine.empty() || Environment("WINEPREFIX").empty()) {
            GTEST_SKIP() << "TEVROLIN_WINDOWS_PACKAGE, TEVROLIN_WINE and WINEPREFIX are not all "
                            "set: scripts/test-windows runs these";
        }
        ASSERT_TRUE(fs::exists(fs::path(package) / GetParam())) << package;
        ASSERT_TRUE(StartScreenAndReference(ScreenWidth(), ScreenHeight()))
            << "no X server could be started";
        SetEnvironment("LANG", "C.UTF-8");
        SetEnvironment("LC_ALL", "C.UTF-8");
        SetEnvironment("WINEDEBUG", "-all");
        SetEnvironment("WINEDLLOVERRIDES", "mscoree,mshtml=");
        // A new prefix is made under this display, so that Wine learns its screen there.
        if (!fs::exists(fs::path(Environment("WINEPREFIX")) / "system.reg")) {
            RunCommand("timeout 300 '" + wine + "' wineboot -i >/dev/null 2>&1; timeout 120 " +
                       "wineserver -w");
        }
        // An installed game is played where it lies, in the folder its shortcut starts it in.
        if (Environment("TEVROLIN_WINDOWS_IN_PLACE") == "1") {
            gameDirectory = package;
        } else {
            CopyIntoGame(package);
        }
        packageFiles = FilesOfGame();
        std::string launcher = gameDirectory + "/run-under-wine";
        std::ofstream(launcher) << "#!/bin/sh\nexec '" << wine << "' " << GetParam() << "\n";
        fs::permissions(launcher, fs::perms::owner_all);
        packageFiles.insert("run-under-wine");
    }

    virtual int ScreenWidth() const { return 640; }
    virtual int ScreenHeight() const { return 480; }

    void TearDown() override {
        if (!wine.empty()) {
            RunCommand("timeout 60 wineserver -k >/dev/null 2>&1");
        }
        for (const auto& [name, value] : savedEnvironment) {
            if (value.has_value()) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Set for the programs this test starts, and put back afterwards.
    void SetEnvironment(const std::string& name, const std::string& value) {
        const char* before = std::getenv(name.c_str());
        savedEnvironment.emplace_back(name, before == nullptr ? std::optional<std::string>()
                                                              : std::optional<std::string>(before));
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::set<std::string> FilesOfGame() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(gameDirectory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Waits for the first frame of the game: the sky over the middle of the screen.
    bool WaitForFirstFrame(double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            Screenshot shot = TakeScreenshot(std::string("wine-waiting-") + GetParam());
            if (shot.width == 640 && shot.at(320, 100) == palette[11] &&
                shot.at(20, 100) == palette[11]) {
                return true;
            }
            Sleep(0.05);
        }
        return false;
    }

    // Keyboard focus follows the pointer: it is moved over the window before any key.
    void FocusGame() {
        Xdotool("mousemove 320 240");
        Sleep(0.3);
    }

    std::string Shot(const std::string& name) const {
        return name + "-" + fs::path(GetParam()).stem().string();
    }

    std::string package;
    std::string wine;
    std::set<std::string> packageFiles;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};

TEST_P(UnderWine, PlayedFromFirstFrameToEsc) {
    // The same moment on the headless backend: the mouse at (320, 240), no enemy yet.
    const std::vector<GoldenFrame> moment = {{3, "wine-reference", ""}};
    ScriptedRun reference = RunScriptedGame({MouseMoveAt(0, 320, 240)}, 3, moment);
    ASSERT_EQ(reference.frames[0].indices.size(), 640u * 480u);

    GameProcess game(gameDirectory + "/run-under-wine", gameDirectory);
    ASSERT_FALSE(game.WaitForWindow(120).empty()) << "the game window never appeared";
    ASSERT_TRUE(WaitForFirstFrame(60)) << "the game never showed its first frame";
    FocusGame();
    // Wine hands the window's icon to X as the window's icon property.
    std::string icon =
        RunCommand("xprop -id " + game.WaitForWindow(10) + " _NET_WM_ICON | head -c 64");
    EXPECT_EQ(icon.rfind("_NET_WM_ICON(CARDINAL) = ", 0), 0u) << "the window has no icon: " << icon;

    Screenshot crosshair = TakeScreenshot(Shot("11-crosshair-at-320-240"));
    ASSERT_EQ(crosshair.width, 640) << "no screenshot";
    EXPECT_EQ(FrameMatch(crosshair, FrameTable[2][0], 314, 234), 1.0)
        << "the cross-hair is centred on the pointer";
    EXPECT_EQ(DifferencesAboveTheGround(crosshair, reference.frames[0]), 0)
        << "the program under Wine shows what the headless backend shows";
    int before = FindPlayerX(crosshair);
    EXPECT_EQ(before, 550) << "the figure starts at x 550";

    Xdotool("keydown d");
    Sleep(0.5);
    Xdotool("keyup d");
    Sleep(0.3);
    Screenshot moved = TakeScreenshot(Shot("12-figure-moved-right"));
    EXPECT_GT(FindPlayerX(moved), before + 20) << "holding D moves the figure right";

    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(60), 0) << "releasing Esc ends the program with exit code 0";
    // The report carries its Korean name, which the ANSI file calls would have garbled
    // under this locale, and the program wrote no other file.
    std::set<std::string> written = FilesOfGame();
    for (const char* output : {"program-output.txt", "program-errors.txt"}) {
        written.erase(output);
    }
    std::set<std::string> expected = packageFiles;
    expected.insert("보고서.txt");
    EXPECT_EQ(written, expected);
    ExpectNormalRunReport();
}

// The report divides the frames by the whole seconds of the run, so a run that ends a
// fraction f of a second after its N-th second reads 60 (N + f) / N frames a second. Esc goes
// 60.05 s after the first frame was seen, which is later than 60 s after the run's start, and
// the delays of seeing the frame and of ending add some tenths (0.3 s measured here): that
// reads 60.3, and up to a whole second of delay still reads 61. A game that ran on the flips
// of a display that does not wait, or of a faster monitor, reads hundreds.
TEST_P(UnderWine, KeepsSixtyFramesASecond) {
    // A game that cannot keep up shows a slower game, never a faster one: a loaded machine
    // may stall a run below 59, so a slow run is tried once more; a fast one never is.
    double rate = 0.0;
    for (int attempt = 0; attempt < 2 && rate < 59.0; ++attempt) {
        GameProcess game(gameDirectory + "/run-under-wine", gameDirectory);
        ASSERT_FALSE(game.WaitForWindow(120).empty()) << "the game window never appeared";
        ASSERT_TRUE(WaitForFirstFrame(60)) << "the game never showed its first frame";
        Clock::time_point first = Clock::now();
        FocusGame();
        // A figure that keeps climbing above the screen leaves the enemies' bullets and
        // runners behind, so that no life runs out first.
        Xdotool("keydown w");
        std::this_thread::sleep_until(first + std::chrono::milliseconds(60050));
        Xdotool("keyup w key Escape");
        ASSERT_EQ(game.WaitForExit(60), 0);
        rate = ExpectNormalRunReport();
    }
    EXPECT_GE(rate, 59.0);
    EXPECT_LE(rate, 61.0);
}

// The colour of one screen pixel, 0xRRGGBB, or -1 when it cannot be read.
long PixelAt(int x, int y) {
    std::string text = RunCommand("import -window root -crop 1x1+" + std::to_string(x) + "+" +
                                  std::to_string(y) + " -depth 8 txt:- 2>/dev/null");
    // A header line, then "0,0: (r,g,b)  #RRGGBB  ...".
    std::size_t hash = text.find('#', text.find('\n'));
    return hash == std::string::npos ? -1 : std::strtol(text.c_str() + hash + 1, nullptr, 16);
}

struct WindowBox {
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
};

WindowBox WindowGeometry(const std::string& window) {
    WindowBox g;
    std::string shell = RunCommand("xdotool getwindowgeometry --shell " + window);
    std::sscanf(shell.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y, &g.width,
                &g.height);
    return g;
}

// The emulated program on a screen of another shape: 1024 x 600 holds the picture at
// 800 x 600 from x 112, with black bars beside it.
class OnAWideScreen : public UnderWine {
protected:
    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 600; }
};

TEST_P(OnAWideScreen, ScalesWithItsProportionsAndGoesToAWindowAndBack) {
    GameProcess game(gameDirectory + "/run-under-wine", gameDirectory);
    std::string window = game.WaitForWindow(120);
    ASSERT_FALSE(window.empty()) << "the game window never appeared";
    auto until = Clock::now() + std::chrono::seconds(60);
    while (PixelAt(512, 100) != long(palette[11]) && Clock::now() < until) {
        Sleep(0.1);
    }
    ASSERT_EQ(PixelAt(512, 100), long(palette[11])) << "the sky never showed in the middle";
    window = game.WaitForWindow(10);
    WindowBox full = WindowGeometry(window);
    EXPECT_EQ(full.width, 1024) << "borderless over the whole screen";
    EXPECT_EQ(full.height, 600);
    EXPECT_EQ(PixelAt(50, 100), 0) << "a black bar left of the picture";
    EXPECT_EQ(PixelAt(1000, 100), 0) << "a black bar right of the picture";
    EXPECT_EQ(PixelAt(120, 100), long(palette[11])) << "the sky from x 112";

    Xdotool("mousemove 512 300 key alt+Return");
    Sleep(1.0);
    WindowBox windowed = WindowGeometry(game.WaitForWindow(10));
    EXPECT_LT(windowed.height, 600) << "Alt+Enter makes it a window";
    Xdotool("key alt+Return");
    Sleep(1.0);
    WindowBox back = WindowGeometry(game.WaitForWindow(10));
    EXPECT_EQ(back.width, 1024) << "and Alt+Enter again the whole screen";
    EXPECT_EQ(back.height, 600);

    Xdotool("mousemove 512 300 key Escape");
    EXPECT_EQ(game.WaitForExit(60), 0);
}

INSTANTIATE_TEST_SUITE_P(Emulated, OnAWideScreen, ::testing::Values("tevrolin.exe"),
                         [](const ::testing::TestParamInfo<const char*>&) {
                             return std::string("tevrolin");
                         });

INSTANTIATE_TEST_SUITE_P(Programs, UnderWine,
                         ::testing::Values("tevrolin.exe", "tevrolin-ddraw.exe"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
