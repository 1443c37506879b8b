// Alt+Enter on a screen twice the game's size: from full screen (an exact 2x picture) to a
// 640 x 480 window and back, the pointer keeps its game pixel and the cross-hair follows it.
#include "tests/e2e/e2e_support.h"

#include "images/image_store.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

// Where game pixel (0, 0) lies on the screen, and how many screen pixels a game pixel is.
struct Mapping {
    int x;
    int y;
    int scale;
};

// Full screen: 1280 x 1024 holds the picture twice its size, with bars of 32 rows.
constexpr Mapping FULL_SCREEN = {0, 32, 2};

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

// Polls a condition for up to `seconds` (generous: a loaded machine may be slow to show a
// change); whether it came true.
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

class FullScreenSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Start(SCREEN_WIDTH, SCREEN_HEIGHT)) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?): the end-to-end "
                            "runs of the real program are skipped";
        }
        CopyDataDirectoryHere();
        gameDirectory = dir.path() + "/game";
        fs::create_directory(gameDirectory);
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            if (entry.is_regular_file()) {
                fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
            }
        }
        palette = ReadGamePalette("back.pcx");
        ClearImageStore();
        LoadImageList(Cp949("이미지.txt").c_str());
    }

    // The game window's place and size on the screen.
    std::map<std::string, int> Geometry() const {
        return ShellValues(RunCommand("xdotool getwindowgeometry --shell " + window));
    }
    bool WindowIs(int x, int y, int width, int height) const {
        auto g = Geometry();
        return g["X"] == x && g["Y"] == y && g["WIDTH"] == width && g["HEIGHT"] == height;
    }

    // The pointer's game pixel under a mapping.
    std::pair<int, int> PointerInGame(const Mapping& m) const {
        auto p = ShellValues(RunCommand("xdotool getmouselocation --shell"));
        return {(p["X"] - m.x) / m.scale, (p["Y"] - m.y) / m.scale};
    }

    void MovePointerTo(const Mapping& m, int x, int y) const {
        Xdotool("mousemove " + std::to_string(m.x + x * m.scale + m.scale / 2) + " " +
                std::to_string(m.y + y * m.scale + m.scale / 2));
    }

    // Whether the cross-hair (13 x 13, centred on the pointer) is drawn at this game pixel.
    bool CrossHairAt(const Mapping& m, int x, int y, const std::string& name) const {
        int offset = FrameTable[2][0];
        int width = SpriteArena[offset] | (SpriteArena[offset + 1] << 8);
        int height = SpriteArena[offset + 2] | (SpriteArena[offset + 3] << 8);
        Screenshot shot = TakeScreenshot(name, m.x + (x - 6) * m.scale, m.y + (y - 6) * m.scale,
                                         width * m.scale, height * m.scale);
        if (shot.width == 0) {
            return false;
        }
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                unsigned char index = SpriteArena[offset + 4 + r * width + c];
                if (index != TRANSPARENT_INDEX &&
                    shot.at(c * m.scale + m.scale / 2, r * m.scale + m.scale / 2) !=
                        palette[index]) {
                    return false;
                }
            }
        }
        return true;
    }

    TempDirectory dir;
    VirtualScreen screen;
    std::string gameDirectory;
    std::string window;
    std::array<std::uint32_t, 256> palette{};
};

TEST_F(FullScreenSwitch, AltEnterKeepsThePointersGamePixelBothWays) {
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    window = game.WaitForWindow(15);
    ASSERT_FALSE(window.empty()) << "the game window never appeared";
    ASSERT_TRUE(Eventually(20, [&] { return WindowIs(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT); }))
        << "the game never covered the screen";

    MovePointerTo(FULL_SCREEN, 250, 300);
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairAt(FULL_SCREEN, 250, 300, "05-full"); }))
        << "the cross-hair follows the pointer in full screen";

    // To a window: without a window manager it stands centred on the screen.
    Xdotool("key alt+Return");
    const Mapping windowed = {(SCREEN_WIDTH - 640) / 2, (SCREEN_HEIGHT - 480) / 2, 1};
    ASSERT_TRUE(Eventually(20, [&] { return WindowIs(windowed.x, windowed.y, 640, 480); }))
        << "Alt+Enter did not make a 640 x 480 window";
    EXPECT_TRUE(Eventually(10,
                           [&] {
                               return PointerInGame(windowed) == std::pair{250, 300};
                           }))
        << "the pointer is at game pixel " << PointerInGame(windowed).first << ", "
        << PointerInGame(windowed).second << " in the window instead of 250, 300";
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairAt(windowed, 250, 300, "06-window"); }))
        << "the cross-hair stays at 250, 300 in the window";
    MovePointerTo(windowed, 100, 120);
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairAt(windowed, 100, 120, "07-window-moved"); }))
        << "the cross-hair follows the pointer in the window";

    // And back to full screen.
    Xdotool("key alt+Return");
    ASSERT_TRUE(Eventually(20, [&] { return WindowIs(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT); }))
        << "Alt+Enter did not go back to full screen";
    EXPECT_TRUE(Eventually(10,
                           [&] {
                               return PointerInGame(FULL_SCREEN) == std::pair{100, 120};
                           }))
        << "the pointer is at game pixel " << PointerInGame(FULL_SCREEN).first << ", "
        << PointerInGame(FULL_SCREEN).second << " in full screen instead of 100, 120";
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairAt(FULL_SCREEN, 100, 120, "08-full-again"); }))
        << "the cross-hair stays at 100, 120 in full screen";
    MovePointerTo(FULL_SCREEN, 400, 200);
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairAt(FULL_SCREEN, 400, 200, "09-full-moved"); }))
        << "the cross-hair follows the pointer in full screen again";

    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(10), 0) << "releasing Esc ends the program with exit code 0";
}

} // namespace
