/*
 * Checks sprite drawing by comparing the whole back buffer with a slow reference that applies the
 * pixel rule one pixel at a time. A case stores a frame in the arena, makes a TestScreen, computes
 * the expected bytes from the untouched screen, draws, and compares both the bytes and the
 * padding. The suite is parameterised over the drawing functions, so each case runs once for each
 * of them. ArenaUsed and BackBits are globals shared by all cases, which is why the cases reset
 * ArenaUsed before they store a frame.
 */
#include "display/display.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "images/sprite_paths.h"
#include "tests/images/fixtures.h"
#include "tests/support/test_screen.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What the screen must hold: every visible pixel of the frame other than 255 at its place,
// every other byte as it was.
std::vector<unsigned char> Expected(const TestScreen& screen, int x, int y, int width, int height,
                                    const std::string& pixels) {
    // Starting from a copy of the screen makes a stray write anywhere in the buffer show up as a
    // difference, not only a wrong sprite pixel.
    std::vector<unsigned char> bytes = screen.bytes();
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // The sums are made in 64 bits because the cases place frames at both ends of the int
            // range, where x + c would overflow an int.
            long long sx = (long long)x + c;
            long long sy = (long long)y + r;
            unsigned char v = (unsigned char)pixels[std::size_t(r) * width + c];
            if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480 && v != 255) {
                bytes[std::size_t(sy * screen.pitch() + sx)] = v;
            }
        }
    }
    return bytes;
}

std::string Opaque(int width, int height) {
    std::string pixels;
    for (int i = 0; i < width * height; ++i) {
        // Values run from 1 to 150 and repeat. A pixel equal to the fill could not be told from
        // one that was left alone, and 255 would be a hole.
        pixels += char(1 + i % 150); // never the fill value 0xA5, never 255
    }
    return pixels;
}

using DrawFunction = void (*)(int x, int y, int frameOffset);

struct SpritePath {
    const char* name;
    DrawFunction draw;
};

// Every case runs on DrawSprite and on each way of finding the opaque pixels that this target
// can build, all held to the same pixel rule and so to each other.
const SpritePath Paths[] = {
    {"DrawSprite", DrawSprite},
    {"Portable", DrawSpritePortable},
#if defined(__SSE2__)
    {"Sse2", DrawSpriteSse2},
#endif
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const SpritePath& path, std::ostream* out) {
    *out << path.name;
}

class SpriteDrawTest : public testing::TestWithParam<SpritePath> {
protected:
    void Draw(int x, int y, int frameOffset) { GetParam().draw(x, y, frameOffset); }

    void ExpectDrawn(int pitch, int x, int y, int width, int height, const std::string& pixels) {
        ArenaUsed = 0;
        int frame = StoreFrame(width, height, pixels);
        TestScreen screen(pitch);
        // The expectation has to be taken before Draw, since it copies the screen as it stands at
        // that moment.
        std::vector<unsigned char> expected = Expected(screen, x, y, width, height, pixels);
        Draw(x, y, frame);
        EXPECT_TRUE(screen.bytes() == expected) << "at (" << x << ", " << y << ")";
        EXPECT_TRUE(screen.paddingUntouched());
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, SpriteDrawTest, testing::ValuesIn(Paths),
                         [](const testing::TestParamInfo<SpritePath>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(SpriteDrawTest, ClipsAtEachEdge) {
    // A 32 x 32 frame: (x, y) and how many of its columns and rows show.
    struct {
        // The counts follow from the edges: at x = 609 there are 640 - 609 = 31 columns left, and
        // at x = -31 there is 32 - 31 = 1. The last four cases use the extreme int values, where a
        // careless x + width would overflow.
        int x, y, columns, rows;
    } cases[] = {
        {608, 100, 32, 32},    {609, 100, 31, 32},         {639, 100, 1, 32},
        {640, 100, 0, 0},      {-32, 100, 0, 0},           {-31, 100, 1, 32},
        {0, 100, 32, 32},      {100, 448, 32, 32},         {100, 449, 32, 31},
        {100, 479, 32, 1},     {100, 480, 0, 0},           {100, -32, 0, 0},
        {100, -31, 32, 1},     {-31, -31, 1, 1},           {639, 479, 1, 1},
        {2147483647, 0, 0, 0}, {-2147483647 - 1, 0, 0, 0}, {0, -2147483647 - 1, 0, 0},
        {0, 2147483647, 0, 0},
    };
    std::string pixels = Opaque(32, 32);
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ExpectDrawn(640, c.x, c.y, 32, 32, pixels);
        TestScreen screen;
        ArenaUsed = 0;
        Draw(c.x, c.y, StoreFrame(32, 32, pixels));
        // The count comes from the table and not from Expected, so a clipping mistake in the
        // reference would not go unnoticed.
        EXPECT_EQ(screen.changedPixels(), c.columns * c.rows);
    }
}

TEST_P(SpriteDrawTest, TopLeftCornerCut) {
    std::string pixels = Opaque(100, 20);
    ArenaUsed = 0;
    int frame = StoreFrame(100, 20, pixels);
    TestScreen screen;
    Draw(-30, -5, frame);
    EXPECT_EQ(screen.changedPixels(), 70 * 15);
    for (int sy = 0; sy < 15; ++sy) {
        for (int sx = 0; sx < 70; ++sx) {
            // Screen pixel (0, 0) must hold the frame's row 5, column 30, which is pixels[530], or
            // 1 + 530 % 150 = 81.
            ASSERT_EQ(screen.at(sx, sy), (unsigned char)pixels[(sy + 5) * 100 + sx + 30]);
        }
    }
}

TEST_P(SpriteDrawTest, FrameLargerThanTheScreen) {
    std::mt19937 random(7);
    std::string pixels = Opaque(700, 500);
    int holes = 0;
    for (char& p : pixels) {
        if (random() % 5 == 0) {
            p = char(255);
        }
    }
    // Drawn at (-30, -10), the frame shows its rows 10 to 489 and columns 30 to 669, so only holes
    // inside that window reduce the count of changed pixels.
    for (int r = 10; r < 490; ++r) {
        for (int c = 30; c < 670; ++c) {
            holes += pixels[r * 700 + c] == char(255);
        }
    }
    ArenaUsed = 0;
    int frame = StoreFrame(700, 500, pixels);
    TestScreen screen;
    Draw(-30, -10, frame);
    EXPECT_EQ(screen.changedPixels(), 640 * 480 - holes);
    ExpectDrawn(640, -30, -10, 700, 500, pixels);
}

TEST_P(SpriteDrawTest, TransparentRunsAreNotDrawn) {
    struct {
        const char* name;
        // The last case passes its length because its second byte is 0, which would otherwise end
        // the string.
        std::string row;
    } cases[] = {
        {"run at the start", std::string(5, char(255)) + std::string(20, 9)},
        {"run at the end", std::string(20, 9) + std::string(7, char(255))},
        {"alternating",
         [] {
             std::string s;
             for (int i = 0; i < 70; ++i) {
                 s += i % 2 ? char(255) : char(i);
             }
             return s;
         }()},
        {"all transparent", std::string(40, char(255))},
        {"value 254 and 0 are drawn", std::string("\xFE\x00\xFF\xFE", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = int(c.row.size());
        std::string pixels = c.row + c.row + c.row;
        // The positions cover the left edge, the inside, a frame flush with the right edge, one
        // near that edge that wider frames overrun, two columns cut off, and only the last column
        // left.
        for (int x : {0, 3, 640 - width, 630, -2, -width + 1}) {
            ExpectDrawn(640, x, 10, width, 3, pixels);
        }
    }
}

// Random sprites of many widths (the 16-pixel steps, the 64-pixel blocks and their tails)
// at positions that cut them anywhere, against the pixel-by-pixel rule.
TEST_P(SpriteDrawTest, MatchesThePixelRuleForAnyShapeAndCut) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 300; ++trial) {
        int width = 1 + int(random() % 200);
        int height = 1 + int(random() % 12);
        std::string pixels(std::size_t(width * height), '\0');
        unsigned density = random() % 100;
        unsigned runny = random() % 2;
        bool opaque = true;
        for (char& p : pixels) {
            // A runny sprite carries its state from pixel to pixel and switches about 15 times in
            // 100, which makes runs. Otherwise the state is drawn anew after each pixel, which
            // makes scattered holes.
            if (runny ? random() % 100 < 15 : random() % 100 < density) {
                opaque = !opaque;
            }
            // The remainder by 255 stops at 254, so an opaque pixel never turns into a hole by
            // chance.
            p = opaque ? char(random() % 255) : char(255);
            if (!runny) {
                opaque = random() % 100 >= density;
            }
        }
        // x runs from -width to 639 + width, so some sprites miss the screen entirely. With width
        // 200 that is -200 to 839.
        int x = int(random() % (640 + 2 * width)) - width;
        int y = int(random() % 500) - 10;
        int pitch = trial % 3 == 0 ? 640 : 640 + int(random() % 200);
        ExpectDrawn(pitch, x, y, width, height, pixels);
    }
}

TEST_P(SpriteDrawTest, WidePitchKeepsThePaddingUntouched) {
    for (int pitch : {704, 1000}) {
        SCOPED_TRACE(pitch);
        ExpectDrawn(pitch, 600, 440, 64, 48, Opaque(64, 48));
        // 700 columns at x = -10 overrun both sides at once, so a row drawn too far in either
        // direction lands in the padding or in a neighbouring row.
        ExpectDrawn(pitch, -10, 300, 700, 30, Opaque(700, 30));
    }
}

TEST_P(SpriteDrawTest, FramesOutsideTheArenaOrEmptyDrawNothing) {
    TestScreen screen;
    ArenaUsed = 0;
    int empty = StoreFrame(0, 5, "");
    int flat = StoreFrame(5, 0, "");
    int negative = StoreFrame(-4, 3, "");
    Draw(10, 10, empty);
    Draw(10, 10, flat);
    Draw(10, 10, negative);
    Draw(10, 10, -1);
    Draw(10, 10, ARENA_SIZE - 3);
    Draw(10, 10, ARENA_SIZE);
    Draw(10, 10, 2147483647);
    // A header near the end whose pixels would run past the arena.
    int last = ARENA_SIZE - 4 - 99;
    ArenaUsed = last;
    StoreFrame(10, 10, std::string(99, 7));
    Draw(10, 10, last);
    EXPECT_EQ(screen.changedPixels(), 0);
    // The same frame one byte earlier fits exactly and draws.
    ArenaUsed = last - 1;
    StoreFrame(10, 10, std::string(100, 7));
    Draw(10, 10, last - 1);
    EXPECT_EQ(screen.changedPixels(), 100);
}

TEST_P(SpriteDrawTest, NoBackBufferDrawsNothing) {
    ArenaUsed = 0;
    int frame = StoreFrame(4, 4, Opaque(4, 4));
    // No screen exists to compare with, so the case passes if the call returns without touching
    // the null pointer.
    BackBits = nullptr;
    Draw(0, 0, frame);
    SUCCEED();
}

} // namespace
