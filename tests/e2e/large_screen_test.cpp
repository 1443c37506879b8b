// The real program on a 3840 x 2160 screen with a window manager: the cross-hair starts under
// the pointer on the first frames, and Alt+Enter makes the largest whole multiple of the picture
// that fits (4x: 2560 x 1920 with its frame below 2160 rows), the pointer on its game pixel.
#include "tests/e2e/e2e_fixture.h"

#include "platform/screen_place.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr int WIDTH = 3840;
constexpr int HEIGHT = 2160;

template <typename Condition> bool Eventually(double seconds, Condition condition) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        Sleep(0.05);
    }
    return true;
}

// "KEY=value" lines of xdotool's --shell output.
std::map<std::string, int> ShellValues(const std::string& text) {
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    return values;
}

class LargeScreen : public RealProgramTest {
protected:
    void SetUp() override {
        if (!StartScreenAndReference(WIDTH, HEIGHT)) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
        }
        CopyIntoGame(DataDirectory());
        manager = std::make_unique<BackgroundCommand>("exec openbox >/dev/null 2>&1");
        ASSERT_TRUE(Eventually(20, [] {
            return RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                       .find("window id") != std::string::npos;
        })) << "openbox did not start";
    }

    // The window's client area on the screen (xwininfo's absolute corner: xdotool's is off by
    // the frame under a window manager that reparents).
    std::map<std::string, int> Geometry(const std::string& window) const {
        std::istringstream lines(RunCommand("xwininfo -id " + window));
        std::map<std::string, int> g;
        for (std::string line; std::getline(lines, line);) {
            for (auto [label, key] : {std::pair{"Absolute upper-left X:", "X"},
                                      {"Absolute upper-left Y:", "Y"},
                                      {"Width:", "WIDTH"},
                                      {"Height:", "HEIGHT"}}) {
                std::size_t at = line.find(label);
                if (at != std::string::npos) {
                    g[key] = std::atoi(line.c_str() + at + std::strlen(label));
                }
            }
        }
        return g;
    }
    // The picture's place on the screen while the window has this geometry.
    ScreenPlace PlaceOf(const std::map<std::string, int>& g) const {
        ScreenPlace place = PlacePicture(g.at("WIDTH"), g.at("HEIGHT"));
        place.x += g.at("X");
        place.y += g.at("Y");
        return place;
    }
    bool CrossHairShownNear(const ScreenPlace& place, int x, int y, const std::string& name) const {
        Screenshot shot = TakeScreenshot(name, place.x, place.y, place.width, place.height);
        return CrossHairNear(GamePixels(shot, 0, 0, place.width, place.height), x, y);
    }
    // The pointer's game pixel under a place.
    std::pair<int, int> PointerIn(const ScreenPlace& place) const {
        auto p = ShellValues(RunCommand("xdotool getmouselocation --shell"));
        int x = p["X"] - place.x;
        int y = p["Y"] - place.y;
        PointOnScreen(ScreenPlace{0, 0, place.width, place.height}, &x, &y);
        return {x, y};
    }

    std::unique_ptr<BackgroundCommand> manager;
};

TEST_F(LargeScreen, FirstFrameUnderThePointerAndAltEnterToTheLargestWholeMultiple) {
    // Inside the 640 x 480 area at the centre where the window first opens.
    Xdotool("mousemove 1700 900");
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    std::string window = game.WaitForWindow(15);
    ASSERT_FALSE(window.empty()) << "the game window never appeared";
    ASSERT_TRUE(Eventually(20, [&] {
        auto g = Geometry(window);
        return g["WIDTH"] == WIDTH && g["HEIGHT"] == HEIGHT;
    })) << "the game never covered the screen";
    ScreenPlace full = PlaceOf(Geometry(window));
    // Plain names: clang 14 lets no lambda capture a structured binding.
    const std::pair<int, int> start = PointerIn(full);
    const int startX = start.first;
    const int startY = start.second;
    EXPECT_TRUE(
        Eventually(20, [&] { return CrossHairShownNear(full, startX, startY, "20-large-first"); }))
        << "the cross-hair starts under the pointer, at " << startX << ", " << startY;

    Xdotool("key alt+Return");
    EXPECT_TRUE(Eventually(20,
                           [&] {
                               auto g = Geometry(window);
                               return g["WIDTH"] == 4 * 640 && g["HEIGHT"] == 4 * 480;
                           }))
        << "Alt+Enter gives a window of 4 x 640 by 4 x 480, not " << Geometry(window)["WIDTH"]
        << " x " << Geometry(window)["HEIGHT"];
    // The window manager may still be framing the window: its place is read at every look.
    ScreenPlace windowed;
    EXPECT_TRUE(Eventually(10,
                           [&] {
                               windowed = PlaceOf(Geometry(window));
                               return PointerIn(windowed) == std::pair{startX, startY};
                           }))
        << "the pointer keeps its game pixel " << startX << ", " << startY << ": it is at "
        << PointerIn(windowed).first << ", " << PointerIn(windowed).second << " of the window at "
        << windowed.x << ", " << windowed.y;
    EXPECT_TRUE(Eventually(20, [&] {
        windowed = PlaceOf(Geometry(window));
        return CrossHairShownNear(windowed, startX, startY, "21-large-window");
    })) << "the cross-hair stays under the pointer in the window";

    Xdotool("key alt+Return");
    EXPECT_TRUE(Eventually(20, [&] {
        auto g = Geometry(window);
        return g["WIDTH"] == WIDTH && g["HEIGHT"] == HEIGHT;
    })) << "Alt+Enter goes back to full screen";
    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(10), 0);
    if (HasFailure()) {
        std::printf("the program's standard error:\n%s\n", game.Errors().c_str());
    }
    ExpectNormalRunReport();
}

} // namespace
