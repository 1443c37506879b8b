// The real program on a Wayland desktop, natively and through XWayland (as GNOME and KDE
// sessions start it): a headless sway with two outputs, driven by a virtual pointer that moves
// absolutely (a tablet, a virtual machine's pointer, a remote desktop) or relatively (a mouse)
// and a virtual keyboard, and read back through grim screenshots.
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/wayland_host.h"

#include "images/image_store.h"
#include "platform/screen_place.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The first output, where the game opens: 2560 x 1440 holds the picture three times its size
// with bars of 320 columns; the second stands to its right.
constexpr int OUTPUT_WIDTH = 2560;
constexpr int OUTPUT_HEIGHT = 1440;
constexpr int SECOND_WIDTH = 1280;
constexpr int SECOND_HEIGHT = 1024;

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

struct Point {
    int x;
    int y;
};

class OnWayland : public RealProgramTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (!host.Start({{OUTPUT_WIDTH, OUTPUT_HEIGHT}, {SECOND_WIDTH, SECOND_HEIGHT}})) {
            GTEST_SKIP() << "no headless Wayland compositor here (" << host.why()
                         << "): the Wayland runs of the real program are skipped";
        }
        StartReference();
        program = host.PlayerCopy(TEVROLIN_PROGRAM, DataDirectory());
        ASSERT_FALSE(program.empty()) << "the program cannot be given to the compositor's user";
        gameDirectory = host.PlayerDirectory();
    }
    bool ThroughXWayland() const { return GetParam(); }

    // Where the picture lies on the layout while the game window has this rectangle.
    ScreenPlace PlaceIn(const OutputRect& window) const {
        ScreenPlace place = PlacePicture(window.width, window.height);
        place.x += window.x;
        place.y += window.y;
        return place;
    }
    // The layout point at the centre of a game pixel.
    Point OnLayout(const ScreenPlace& place, int x, int y) const {
        return {place.x + (2 * x + 1) * place.width / 1280,
                place.y + (2 * y + 1) * place.height / 960};
    }
    // The window's picture as game pixels; an empty name takes it without keeping a PNG.
    Screenshot Picture(const ScreenPlace& place, const std::string& name) const {
        return GamePixels(host.Shot(name, place.x, place.y, place.width, place.height), 0, 0,
                          place.width, place.height);
    }
    bool CrossHairShownNear(const ScreenPlace& place, int x, int y) const {
        return CrossHairNear(Picture(place, ""), x, y);
    }
    std::string Where(const ScreenPlace& place, int x, int y, const std::string& name) const {
        Picture(place, name);
        return "the cross-hair is not within a pixel of " + std::to_string(x) + ", " +
               std::to_string(y) + " (see " + name + ".png)";
    }
    bool FullScreen() const {
        OutputRect window = host.GameWindow();
        return window.x == 0 && window.y == 0 && window.width == OUTPUT_WIDTH &&
               window.height == OUTPUT_HEIGHT && host.GameFullScreen();
    }
    std::string Name(const std::string& what) const {
        return std::string(ThroughXWayland() ? "xwayland-" : "wayland-") + what;
    }
    std::unique_ptr<GameProcess> Start() {
        return std::make_unique<GameProcess>(program, gameDirectory,
                                             host.Environment(ThroughXWayland()));
    }
    // A compositor tells a window that appears under the pointer where the pointer is at the
    // pointer's next move, and not before: a move by one pixel and back.
    void Nudge() const { host.Input("by 1 0 wait 20 by -1 0 wait 20"); }
    std::string Output() const { return ReadFileBytes(gameDirectory + "-output.txt"); }

    WaylandHost host;
    std::string program;
};

const ScreenPlace FULL = PlacePicture(OUTPUT_WIDTH, OUTPUT_HEIGHT);

TEST_P(OnWayland, PlayedWithAbsoluteAndRelativePointersFromFirstFrameToEsc) {
    // The same first moments on the headless backend: the pointer at (320, 240).
    const std::vector<HeadlessFrame> reference = FirstTwoSecondsOnHeadless();
    ASSERT_EQ(reference.back().indices.size(), 640u * 480u);

    // The pointer waits where the game's pixel (320, 240) will be, before the game starts.
    Point centre = OnLayout(FULL, 320, 240);
    host.MoveTo(centre.x, centre.y);
    auto game = Start();
    ASSERT_TRUE(Eventually(20, [&] { return FullScreen(); }))
        << "the game never covered the first output\n"
        << game->Errors();
    ASSERT_TRUE(Eventually(20,
                           [&] {
                               Nudge();
                               return CrossHairShownNear(FULL, 320, 240);
                           }))
        << "on the first frames, before the pointer moves: "
        << Where(FULL, 320, 240, Name("01-first")) << "\n"
        << game->Errors();
    Screenshot first = Picture(FULL, Name("01-first"));
    EXPECT_EQ(FewestDifferences(reference,
                                [&](const HeadlessFrame& frame) {
                                    return DifferencesAboveTheGround(first, frame);
                                }),
              0)
        << "the first frames, scaled, show what the headless backend shows";

    // Absolute moves, as a tablet or a virtual machine's pointer gives them.
    for (Point p :
         {Point{20, 20}, Point{620, 30}, Point{333, 251}, Point{40, 450}, Point{600, 400}}) {
        Point on = OnLayout(FULL, p.x, p.y);
        host.MoveTo(on.x, on.y);
        EXPECT_TRUE(Eventually(10, [&] { return CrossHairShownNear(FULL, p.x, p.y); }))
            << "absolute move: " << Where(FULL, p.x, p.y, Name("02-absolute"));
    }
    // Relative moves, as a mouse gives them: 150 x 90 output pixels are 50 x 30 game pixels.
    host.Input("by -75 -45 wait 20 by -75 -45 wait 20");
    EXPECT_TRUE(Eventually(10, [&] { return CrossHairShownNear(FULL, 550, 370); }))
        << "relative move: " << Where(FULL, 550, 370, Name("03-relative"));

    // The first enemy stops to fire at (184, 140); a click at (205, 164) lies on its body and
    // a clicker held there brings it down with the third hit (see EndToEnd).
    Point target = OnLayout(FULL, 205, 164);
    std::string clicks = "move " + std::to_string(target.x) + " " + std::to_string(target.y) + " " +
                         std::to_string(OUTPUT_WIDTH + SECOND_WIDTH) + " " +
                         std::to_string(OUTPUT_HEIGHT);
    for (int i = 0; i < 4000; ++i) {
        clicks += " down wait 20 up wait 30";
    }
    bool scored = false;
    {
        BackgroundCommand clicker(host.InputCommand(clicks) + " >/dev/null 2>&1");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!scored && std::chrono::steady_clock::now() < until) {
            scored = ScoreReads(Picture(FULL, ""), "SCORE :100");
        }
    }
    Picture(FULL, Name("04-score"));
    EXPECT_TRUE(scored) << "the score never read SCORE :100";

    host.Escape();
    EXPECT_EQ(game->WaitForExit(10), 0) << "releasing Esc ends the program with exit code 0\n"
                                        << game->Errors();
    ExpectNormalRunReport();
    EXPECT_NE(Output().find("tevrolin: the game ended with SCORE :"), std::string::npos)
        << Output();
    // Natively with no GPU the picture goes through software OpenGL; on a loaded machine of
    // two cores its presents measure slower than 60 Hz and the program says it turns vsync
    // off. That is a measurement, not a fault.
    std::string said = game->Errors();
    const std::string vsyncOff =
        "tevrolin: the monitor refreshes slower than 60 Hz; vsync is off\n";
    if (said.starts_with(vsyncOff)) {
        said.erase(0, vsyncOff.size());
    }
    EXPECT_EQ(said, "") << "nothing went wrong that the program would have to say";
}

TEST_P(OnWayland, AltEnterBothWaysDrawsTheWholeWindowAndLeavesThePointerFree) {
    Point start = OnLayout(FULL, 250, 300);
    host.MoveTo(start.x, start.y);
    auto game = Start();
    ASSERT_TRUE(Eventually(20, [&] { return FullScreen(); }))
        << "the game never covered the first output\n"
        << game->Errors();
    ASSERT_TRUE(Eventually(20, [&] {
        Nudge();
        return CrossHairShownNear(FULL, 250, 300);
    })) << Where(FULL, 250, 300, Name("05-full"));

    // A tiling compositor keeps the window at the size of its tile, whatever the game asks
    // for: the game draws for that size, the picture scaled with bars.
    host.AltEnter();
    ASSERT_TRUE(
        Eventually(20, [&] { return !host.GameFullScreen() && host.GameWindow().width > 0; }))
        << "Alt+Enter did not leave full screen\n"
        << host.Message("-t get_tree");
    OutputRect window = host.GameWindow();
    ScreenPlace place = PlaceIn(window);
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairShownNear(place, 250, 300); }))
        << "the pointer keeps its game pixel: " << Where(place, 250, 300, Name("06-window"));
    Screenshot whole =
        host.Shot(Name("06-window-whole"), window.x, window.y, window.width, window.height);
    ASSERT_EQ(whole.width, window.width);
    int lit = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            bool inPicture = x + window.x >= place.x && x + window.x < place.x + place.width &&
                             y + window.y >= place.y && y + window.y < place.y + place.height;
            lit += !inPicture && whole.at(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 0) << "the bars beside the picture are black, with nothing stale in them";
    EXPECT_TRUE(ScoreReads(Picture(place, ""), "SCORE :0")) << "the picture fills its place";

    // Free in the window: the pointer reaches the second output, and comes back.
    host.MoveTo(OUTPUT_WIDTH + SECOND_WIDTH / 2, SECOND_HEIGHT / 2);
    EXPECT_TRUE(Eventually(10, [&] { return host.FocusedOn("HEADLESS-2"); }))
        << "the pointer never reached the second output";
    Point back = OnLayout(place, 100, 120);
    host.MoveTo(back.x, back.y);
    // A jump from another output may reach the window before XWayland has it under the
    // pointer; a real pointer moves on, as the nudge does.
    EXPECT_TRUE(Eventually(10, [&] {
        Nudge();
        return CrossHairShownNear(place, 100, 120);
    })) << Where(place, 100, 120, Name("07-window-moved"));

    host.AltEnter();
    ASSERT_TRUE(Eventually(20, [&] { return FullScreen(); })) << "Alt+Enter did not go back";
    EXPECT_TRUE(Eventually(20, [&] { return CrossHairShownNear(FULL, 100, 120); }))
        << "the pointer keeps its game pixel: " << Where(FULL, 100, 120, Name("08-full-again"));
    Sleep(1.0);
    for (Point p : {Point{400, 200}, Point{30, 460}}) {
        Point on = OnLayout(FULL, p.x, p.y);
        host.MoveTo(on.x, on.y);
        EXPECT_TRUE(Eventually(10, [&] { return CrossHairShownNear(FULL, p.x, p.y); }))
            << "after the switch back: " << Where(FULL, p.x, p.y, Name("09-full-moved"));
    }

    host.Escape();
    EXPECT_EQ(game->WaitForExit(10), 0);
    ExpectNormalRunReport();
    if (HasFailure()) {
        std::printf("the program's standard error:\n%s\n", game->Errors().c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(, OnWayland, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughXWayland" : "Natively";
                         });

} // namespace
