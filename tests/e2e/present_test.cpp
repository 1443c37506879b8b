// Both present paths of the real program on screens of the game's size and of twice it, and the
// surface path at 2.25 times it: the screen shows the headless frame of the same moment, each
// game pixel a block of window pixels, with black bars where the shapes differ.
#include "platform/screen_place.h"
#include "tests/e2e/e2e_fixture.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct PresentCase {
    const char* path;
    int width, height;
};

const PresentCase PresentCases[] = {
    {"surface", 640, 480},    {"renderer", 640, 480},  {"surface", 1280, 1024},
    {"renderer", 1280, 1024}, {"surface", 1920, 1080},
};

void PrintTo(const PresentCase& c, std::ostream* out) {
    *out << c.path << " at " << c.width << "x" << c.height;
}

class PresentPaths : public ::testing::TestWithParam<PresentCase> {};

// Screen pixels that differ from what they should show: rows 0 to 363 of the frame (the
// ground strips below them move with every frame) and the bars beside the picture.
int Differences(const Screenshot& shot, const HeadlessFrame& frame, const PresentCase& c) {
    ScreenPlace place = PlacePicture(c.width, c.height);
    int differences = 0;
    for (int sy = 0; sy < c.height; ++sy) {
        for (int sx = 0; sx < c.width; ++sx) {
            int x = sx;
            int y = sy;
            PointOnScreen(place, &x, &y);
            bool picture = sx >= place.x && sy >= place.y && sx < place.x + place.width &&
                           sy < place.y + place.height;
            if (picture && y >= 364) {
                continue;
            }
            std::uint32_t colour = 0;
            if (picture) {
                const unsigned char* rgb =
                    &frame.palette[3 * frame.indices[std::size_t(y) * 640 + std::size_t(x)]];
                colour = (std::uint32_t(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2];
            }
            differences += shot.at(sx, sy) == colour ? 0 : 1;
        }
    }
    return differences;
}

TEST_P(PresentPaths, ShowTheHeadlessFrameScaledWithBars) {
    const PresentCase& c = GetParam();
    VirtualScreen screen;
    if (!screen.Start(c.width, c.height)) {
        GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    }
    TempDirectory dir;
    CopyDataDirectoryHere();
    std::string gameDirectory = dir.path() + "/game";
    fs::create_directory(gameDirectory);
    for (const auto& entry : fs::directory_iterator(DataDirectory())) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
        }
    }
    const std::vector<HeadlessFrame> reference = FirstTwoSecondsOnHeadless();
    ASSERT_EQ(reference.back().indices.size(), 640u * 480u);

    std::string path = c.path;
    std::string figures = dir.path() + "/figures";
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory, [path, figures] {
        setenv("TEVROLIN_PRESENT", path.c_str(), 1);
        setenv("TEVROLIN_MEASURE", figures.c_str(), 1);
    });
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
    Sleep(0.3);
    int pointerX = 0;
    int pointerY = 0;
    PointInArea(PlacePicture(c.width, c.height), 320, 240, &pointerX, &pointerY);
    Xdotool("mousemove " + std::to_string(pointerX) + " " + std::to_string(pointerY));
    // A loaded machine may take a while to show the frame with the moved pointer: the
    // screenshot is taken again until it shows the headless frame, for up to 20 s.
    std::string name = "present-" + path + "-" + std::to_string(c.width);
    Screenshot shot;
    int differences = -1;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         differences != 0 && std::chrono::steady_clock::now() < until;) {
        Sleep(0.05);
        shot = TakeScreenshot(name, 0, 0, c.width, c.height);
        differences = shot.width != c.width
                          ? -1
                          : FewestDifferences(reference, [&](const HeadlessFrame& frame) {
                                return Differences(shot, frame, c);
                            });
    }
    ASSERT_EQ(shot.width, c.width) << "no screenshot";
    EXPECT_EQ(differences, 0) << name;
    EXPECT_EQ(ReadFileBytes(figures).rfind("path " + path, 0), 0u) << "the path that ran";
    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(10), 0);
}

// The window's own surface of a 16-bit screen holds two bytes a pixel: the game presents
// through a renderer instead of writing its 32-bit rows past the surface's end.
TEST(PresentPathsOn16Bits, TheSurfaceAskedForGivesWayToARenderer) {
    VirtualScreen screen;
    if (!screen.Start(640, 480, 16)) {
        GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    }
    TempDirectory dir;
    std::string gameDirectory = dir.path() + "/game";
    fs::create_directory(gameDirectory);
    for (const auto& entry : fs::directory_iterator(DataDirectory())) {
        if (entry.is_regular_file() && entry.path().filename() != "보고서.txt") {
            fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
        }
    }
    std::string figures = dir.path() + "/figures";
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory, [figures] {
        setenv("TEVROLIN_PRESENT", "surface", 1);
        setenv("TEVROLIN_MEASURE", figures.c_str(), 1);
    });
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared\n"
                                                 << game.Errors();
    std::string shown;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         shown.find("first-present") == std::string::npos &&
         std::chrono::steady_clock::now() < until;) {
        Sleep(0.05);
        shown = ReadFileBytes(figures);
    }
    EXPECT_EQ(shown.rfind("path renderer", 0), 0u) << shown;
    EXPECT_NE(shown.find("first-present"), std::string::npos) << "no frame was presented";
    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(10), 0) << game.Errors();
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, PresentPaths, ::testing::ValuesIn(PresentCases),
                         [](const ::testing::TestParamInfo<PresentCase>& info) {
                             return std::string(info.param.path) + "At" +
                                    std::to_string(info.param.width);
                         });

} // namespace
