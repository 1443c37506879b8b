#include "platform/sdl/sdl_screen_place.h"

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

} // namespace
