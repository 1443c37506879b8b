#include "platform/screen_place.h"

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
    int width, height;
    ScreenPlace place;
};

// The picture as large as fits with its shape kept, centred, as a renderer's logical size
// places it: bars above and below where the area is taller, beside it where it is wider.
const PlaceCase PlaceCases[] = {
    {640, 480, {0, 0, 640, 480}},     {1280, 960, {0, 0, 1280, 960}},
    {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
    {1366, 768, {171, 0, 1024, 768}}, {800, 600, {0, 0, 800, 600}},
    {641, 480, {0, 0, 640, 480}},     {320, 240, {0, 0, 320, 240}},
    {0, 0, {0, 0, 640, 480}},
};

TEST(ScreenPlaceTest, PictureAsLargeAsFitsCentred) {
    for (const PlaceCase& c : PlaceCases) {
        ScreenPlace place = PlacePicture(c.width, c.height);
        EXPECT_EQ(place.x, c.place.x) << c.width << "x" << c.height;
        EXPECT_EQ(place.y, c.place.y) << c.width << "x" << c.height;
        EXPECT_EQ(place.width, c.place.width) << c.width << "x" << c.height;
        EXPECT_EQ(place.height, c.place.height) << c.width << "x" << c.height;
    }
}

// The mouse: a window point that shows a screen pixel leads back to that pixel at every
// scale, whole or not (where the area is smaller than the screen some pixels are not shown
// at all), and points on the bars clamp to the screen's edge.
TEST(ScreenPlaceTest, MouseFindsThePixelItsCentreIsDrawnAt) {
    for (const PlaceCase& c : PlaceCases) {
        ScreenPlace place = PlacePicture(c.width, c.height);
        for (int sy = 0; sy < 480 && place.width >= 640; sy += 7) {
            for (int sx = 0; sx < 640; sx += 3) {
                int x = 0;
                int y = 0;
                PointInArea(place, sx, sy, &x, &y);
                PointOnScreen(place, &x, &y);
                ASSERT_EQ(x, sx) << c.width << "x" << c.height << " at " << sx << "," << sy;
                ASSERT_EQ(y, sy) << c.width << "x" << c.height << " at " << sx << "," << sy;
            }
        }
        int x = -50;
        int y = place.y + place.height + 50;
        PointOnScreen(place, &x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 479);
    }
}

// The windows players have, portrait included: the picture's corners and centre lead to a
// window point and back to the same game pixel, and the corners and centre of the picture's
// area in the window name the game's corners and centre.
struct WindowCase {
    int width, height;
    ScreenPlace place;
};

const WindowCase WindowCases[] = {
    {640, 480, {0, 0, 640, 480}},       {1024, 600, {112, 0, 800, 600}},
    {1280, 1024, {0, 32, 1280, 960}},   {1366, 768, {171, 0, 1024, 768}},
    {1920, 1080, {240, 0, 1440, 1080}}, {2560, 1440, {320, 0, 1920, 1440}},
    {3840, 2160, {480, 0, 2880, 2160}}, {390, 844, {0, 276, 390, 292}},
};

TEST(ScreenPlaceTest, CornersAndCentreBothWaysOnEveryWindow) {
    const int gameX[] = {0, SCREEN_WIDTH - 1, 0, SCREEN_WIDTH - 1, SCREEN_WIDTH / 2};
    const int gameY[] = {0, 0, SCREEN_HEIGHT - 1, SCREEN_HEIGHT - 1, SCREEN_HEIGHT / 2};
    for (const WindowCase& c : WindowCases) {
        ScreenPlace place = PlacePicture(c.width, c.height);
        ASSERT_EQ(place.x, c.place.x) << c.width << "x" << c.height;
        ASSERT_EQ(place.y, c.place.y) << c.width << "x" << c.height;
        ASSERT_EQ(place.width, c.place.width) << c.width << "x" << c.height;
        ASSERT_EQ(place.height, c.place.height) << c.width << "x" << c.height;
        int right = place.x + place.width - 1;
        int bottom = place.y + place.height - 1;
        const int windowX[] = {place.x, right, place.x, right, c.width / 2};
        const int windowY[] = {place.y, place.y, bottom, bottom, c.height / 2};
        for (int i = 0; i < 5; ++i) {
            int x = 0;
            int y = 0;
            PointInArea(place, gameX[i], gameY[i], &x, &y);
            EXPECT_GE(x, place.x) << c.width << "x" << c.height;
            EXPECT_LE(x, right) << c.width << "x" << c.height;
            EXPECT_GE(y, place.y) << c.width << "x" << c.height;
            EXPECT_LE(y, bottom) << c.width << "x" << c.height;
            PointOnScreen(place, &x, &y);
            EXPECT_EQ(x, gameX[i]) << c.width << "x" << c.height << " game point " << i;
            EXPECT_EQ(y, gameY[i]) << c.width << "x" << c.height << " game point " << i;
            x = windowX[i];
            y = windowY[i];
            PointOnScreen(place, &x, &y);
            EXPECT_EQ(x, gameX[i]) << c.width << "x" << c.height << " window point " << i;
            EXPECT_EQ(y, gameY[i]) << c.width << "x" << c.height << " window point " << i;
        }
        // The window's own corners lie on the bars, or are the picture's: the nearest edge.
        int x = 0;
        int y = 0;
        PointOnScreen(place, &x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        x = c.width - 1;
        y = c.height - 1;
        PointOnScreen(place, &x, &y);
        EXPECT_EQ(x, SCREEN_WIDTH - 1);
        EXPECT_EQ(y, SCREEN_HEIGHT - 1);
    }
}

// A window the program sizes itself gets the largest whole multiple that fits, and 1x where
// nothing larger does (a window smaller than the picture included).
TEST(ScreenPlaceTest, WholeScaleIsTheLargestMultipleThatFits) {
    struct {
        int width, height, scale;
    } const cases[] = {{640, 480, 1},   {1279, 1024, 1}, {1280, 960, 2},
                       {1366, 768, 1},  {1920, 1080, 2}, {2560, 1440, 3},
                       {3840, 2160, 4}, {390, 844, 1},   {0, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(WholeScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

} // namespace
