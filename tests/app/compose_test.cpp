#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "tests/support/test_screen.h"

#include <gtest/gtest.h>

namespace {

// Stores a frame of the given size whose pixel (c, r) is pixel(c, r), and files it under
// page and frame.
template <typename Pixel> void StoreFrame(int page, int frame, int width, int height, Pixel pixel) {
    int at = ArenaUsed;
    SpriteArena[at] = static_cast<unsigned char>(width & 0xFF);
    SpriteArena[at + 1] = static_cast<unsigned char>(width >> 8);
    SpriteArena[at + 2] = static_cast<unsigned char>(height & 0xFF);
    SpriteArena[at + 3] = static_cast<unsigned char>(height >> 8);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            SpriteArena[at + 4 + r * width + c] = pixel(c, r);
        }
    }
    FrameTable[page][frame] = at;
    ArenaUsed += 4 + width * height;
}

// Column c of the ground strip shows colour 100 + c % 100, so a row of the screen tells at
// which offset the strip stands.
unsigned char StripColumn(int c) {
    return static_cast<unsigned char>(100 + c % 100);
}

class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Frames start past 0, so that an empty table entry is not one of them.
        StoreFrame(9, 0, 1, 1, [](int, int) { return 1; });
        StoreFrame(5, 0, 640, 86, [](int c, int) { return StripColumn(c); });
        StoreFrame(2, 0, 13, 13, [](int c, int r) { return c == 6 || r == 6 ? 7 : 255; });
        StoreFrame(2, 1, 3, 4, [](int, int) { return 60; });
        Lives = 1;
    }
    TestScreen screen;
};

TEST_F(ComposeTest, OffsetsCycleAtTheirSpeeds) {
    for (int frame = 1; frame <= 128 * 5; ++frame) {
        ComposeFrame();
        ASSERT_EQ(ScrollOffset[0], (8 * frame) % 640) << "frame " << frame;
        ASSERT_EQ(ScrollOffset[1], (20 + 5 * frame) % 640) << "frame " << frame;
    }
}

TEST_F(ComposeTest, StripsCoverTheWidthAtEveryOffset) {
    // Offsets before the advance; the frame shows them plus 8 and 5.
    const int cases[][2] = {{632, 635}, {0, 20}, {624, 0}, {312, 315}};
    for (const auto& c : cases) {
        ScrollOffset[0] = c[0];
        ScrollOffset[1] = c[1];
        ComposeFrame();
        int front = ScrollOffset[0];
        int rear = ScrollOffset[1];
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(screen.at(x, 370), StripColumn((x + rear) % 640)) << "rear, x " << x;
            ASSERT_EQ(screen.at(x, 479), StripColumn((x + front) % 640)) << "front, x " << x;
        }
        EXPECT_EQ(screen.at(320, 363), 11) << "sky above the rear strip";
        EXPECT_EQ(screen.at(320, 393), StripColumn((320 + rear) % 640));
        EXPECT_EQ(screen.at(320, 394), StripColumn((320 + front) % 640)) << "front over rear";
    }
}

TEST_F(ComposeTest, OneIconFewerThanLives) {
    struct Case {
        int lives;
        int icons;
    };
    for (Case c : {Case{20, 19}, Case{2, 1}, Case{1, 0}, Case{0, 0}, Case{-3, 0}}) {
        Lives = c.lives;
        ComposeFrame();
        int drawn = 0;
        for (int x = 10; x < 200; x += 5) {
            drawn += screen.at(x, 10) == 60 ? 1 : 0;
        }
        EXPECT_EQ(drawn, c.icons) << c.lives << " lives";
        if (c.icons > 0) {
            int last = 10 + 5 * (c.icons - 1);
            EXPECT_EQ(screen.at(last + 2, 13), 60);
            EXPECT_NE(screen.at(last + 3, 13), 60);
        }
    }
}

TEST_F(ComposeTest, CrossHairCentredOnTheMouseAndClippedAtTheCorner) {
    ComposeFrame();
    // The mouse never moved: the cross-hair stands at (-6, -6), its centre on pixel (0, 0).
    EXPECT_EQ(screen.at(0, 0), 7);
    EXPECT_EQ(screen.at(0, 6), 7);
    EXPECT_EQ(screen.at(6, 0), 7);
    EXPECT_EQ(screen.at(1, 1), 11);
    EXPECT_TRUE(screen.paddingUntouched());

    MouseX = 639;
    MouseY = 479;
    ComposeFrame();
    EXPECT_EQ(screen.at(639, 479), 7);
    EXPECT_EQ(screen.at(633, 479), 7);
    EXPECT_EQ(screen.at(639, 473), 7);
}

TEST_F(ComposeTest, NothingIsDrawnWithoutABackBuffer) {
    BackBits = nullptr;
    MouseX = 320;
    MouseY = 240;
    Lives = 20;
    ComposeFrame();
    EXPECT_EQ(screen.changedPixels(), 0);
}

} // namespace
