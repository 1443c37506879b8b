// The files the tools write, read as bytes: their layouts, the art's sizes and the points
// and rectangles the game tests against, the palette's fixed entries and the icon.
#include "images/image_store.h"
#include "tests/data/data_expectations.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace {

std::string DataFile(const std::string& name) {
    return ReadFileBytes(DataDirectory() + "/" + name);
}

std::vector<Pixels> Page(int page) {
    return ReadAniFrames(DataFile(ExpectedPages().at(std::size_t(page)).file));
}

bool Opaque(const Pixels& frame, int x, int y) {
    return frame.At(x, y) != 255;
}

TEST(DataFiles, ImageListNamesPagesZeroToSixWithCrLfAfterEveryLine) {
    ASSERT_TRUE(NativeFileExists(DataDirectory() + "/이미지.txt"));
    std::string expected;
    for (const PageExpectation& page : ExpectedPages()) {
        expected += std::to_string(page.page) + " " + page.file + "\r\n";
    }
    EXPECT_EQ(DataFile("이미지.txt"), expected);
}

TEST(DataFiles, EveryPageHasTheAniLayoutAndTheFrameSizesTheGameDraws) {
    for (const PageExpectation& page : ExpectedPages()) {
        SCOPED_TRACE(page.file);
        std::vector<Pixels> frames = ReadAniFrames(DataFile(page.file));
        ASSERT_EQ(frames.size(), page.frames.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].width, page.frames[f].width) << "frame " << f;
            EXPECT_EQ(frames[f].height, page.frames[f].height) << "frame " << f;
        }
    }
}

// The click box of every enemy frame and the player's hit box must lie on the visible body,
// and little of the body may stand outside them.
TEST(DataFiles, HitRectanglesLieOnTheVisibleBody) {
    struct Case {
        int page;
        const char* what;
        Box box;
        double minimumInside;
        double minimumOutside;
    };
    const Case cases[] = {
        {PAGE_RIFLEMAN, "rifleman", ENEMY_CLICK_BOX, 0.85, 0.90},
        {PAGE_HEAVY_GUNNER, "heavy gunner", ENEMY_CLICK_BOX, 0.85, 0.85},
        {PAGE_SPREAD_GUNNER, "spread gunner", ENEMY_CLICK_BOX, 0.80, 0.85},
        {PAGE_RUNNER, "runner", ENEMY_CLICK_BOX, 0.75, 0.90},
        {PAGE_PLAYER, "player", PLAYER_HIT_BOX, 0.85, 0.82},
    };
    for (const Case& c : cases) {
        std::vector<Pixels> frames = Page(c.page);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            BoxShares shares = SharesOf(frames[f], c.box);
            std::cout << c.what << " frame " << f << ": "
                      << std::lround(shares.opaqueInside * 1000) / 10.0 << "% of the box opaque, "
                      << std::lround(shares.clearOutside * 1000) / 10.0
                      << "% outside it transparent\n";
            EXPECT_GE(shares.opaqueInside, c.minimumInside) << c.what << " frame " << f;
            EXPECT_GE(shares.clearOutside, c.minimumOutside) << c.what << " frame " << f;
        }
    }
}

TEST(DataFiles, GunsBladeAndAimPointAreDrawnWhereTheGameUsesThem) {
    for (int page : {PAGE_RIFLEMAN, PAGE_HEAVY_GUNNER, PAGE_SPREAD_GUNNER}) {
        std::vector<Pixels> frames = Page(page);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_TRUE(Opaque(frames[f], MUZZLE_X, MUZZLE_Y))
                << "muzzle of page " << page << " frame " << f;
        }
    }
    // The runner's blade reaches its striking point except while it is raised (frame 2).
    std::vector<Pixels> runner = Page(PAGE_RUNNER);
    for (std::size_t f : {0u, 1u, 3u}) {
        EXPECT_TRUE(Opaque(runner[f], BLADE_X, BLADE_Y)) << "blade tip of frame " << f;
    }
    std::vector<Pixels> player = Page(PAGE_PLAYER);
    for (std::size_t f = 0; f < player.size(); ++f) {
        EXPECT_TRUE(Opaque(player[f], AIM_X, AIM_Y)) << "aim point on the rifle, frame " << f;
        // The trooper faces left: the rifle runs out of the body toward the enemies.
        EXPECT_TRUE(Opaque(player[f], 20, 31)) << "frame " << f;
        EXPECT_FALSE(Opaque(player[f], 60, 31) && !Opaque(player[f], 45, 31)) << "frame " << f;
    }
}

TEST(DataFiles, AnimationFramesVisiblyDiffer) {
    for (int page : {0, 3, 4, 6, 1}) {
        std::vector<Pixels> frames = Page(page);
        for (std::size_t a = 0; a < frames.size(); ++a) {
            for (std::size_t b = a + 1; b < frames.size(); ++b) {
                std::size_t differing = 0;
                for (std::size_t i = 0; i < frames[a].bytes.size(); ++i) {
                    differing += frames[a].bytes[i] != frames[b].bytes[i];
                }
                EXPECT_GE(differing, 10u) << "page " << page << " frames " << a << " and " << b;
            }
        }
    }
}

TEST(DataFiles, CrossHairAndLifeIconFitTheirPlaces) {
    std::vector<Pixels> hud = Page(2);
    const Pixels& cross = hud[0];
    EXPECT_TRUE(Opaque(cross, 6, 6)) << "the cross-hair marks its centre";
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            EXPECT_EQ(Opaque(cross, x, y), Opaque(cross, 12 - x, y)) << x << "," << y;
            EXPECT_EQ(Opaque(cross, x, y), Opaque(cross, x, 12 - y)) << x << "," << y;
        }
    }
    // Icons stand 5 pixels apart: a narrower icon leaves a gap of sky between them.
    EXPECT_LT(hud[1].width, 5);
}

TEST(DataFiles, GroundStripHasATransparentSkylineAndASolidBottom) {
    const Pixels ground = Page(5).at(0);
    for (int x = 0; x < ground.width; ++x) {
        EXPECT_FALSE(Opaque(ground, x, 0)) << "the top row is sky everywhere, column " << x;
        // The rear strip shows in the 30 rows above the front one: the earth begins there.
        for (int y = 30; y < ground.height; ++y) {
            ASSERT_TRUE(Opaque(ground, x, y)) << "a hole in the earth at " << x << "," << y;
        }
    }
    // The strip is drawn side by side with itself: its ends must meet without a step.
    auto skyline = [&](int x) {
        int top = 0;
        while (!Opaque(ground, x, top)) {
            ++top;
        }
        return top;
    };
    EXPECT_LE(std::abs(skyline(0) - skyline(639)), 2);
}

double Luminance(const std::string& palette, int entry) {
    auto channel = [&](int i) {
        double c = static_cast<unsigned char>(palette[std::size_t(entry) * 3 + i]) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

double Contrast(const std::string& palette, int a, int b) {
    double la = Luminance(palette, a), lb = Luminance(palette, b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DataFiles, PaletteHoldsTheSkyTheHudTextAndTheFireRamp) {
    PcxPicture picture = ReadPcx(DataFile("back.pcx"));
    const std::string& palette = picture.palette;
    ASSERT_EQ(palette.size(), 768u);
    auto rgb = [&](int entry, int i) {
        return int(static_cast<unsigned char>(palette[std::size_t(entry) * 3 + i]));
    };
    EXPECT_EQ(palette.substr(0, 3), std::string(3, '\0'));
    EXPECT_EQ(palette.substr(765), std::string(3, '\xff'));
    std::set<std::string> colours;
    for (int entry = 0; entry < 256; ++entry) {
        colours.insert(palette.substr(std::size_t(entry) * 3, 3));
    }
    EXPECT_EQ(colours.size(), 256u) << "every entry has a colour of its own";
    // The sky is blue; the text reads over it (score line) and over the front ground
    // strip's lower rows (help line at y 460, rows 60-85 of the strip).
    EXPECT_GT(rgb(11, 2), rgb(11, 0));
    EXPECT_GT(rgb(11, 2), rgb(11, 1));
    EXPECT_GE(Contrast(palette, 24, 11), 2.5);
    const Pixels ground = Page(5).at(0);
    std::map<int, int> groundColours;
    for (int y = 60; y < ground.height; ++y) {
        for (int x = 0; x < ground.width; ++x) {
            ++groundColours[ground.At(x, y)];
        }
    }
    for (auto [entry, count] : groundColours) {
        // A stone's highlight here and there may be light; the earth around it must not.
        if (count * 50 >= ground.width * (ground.height - 60)) {
            EXPECT_GE(Contrast(palette, 24, entry), 4.5) << "ground colour " << entry;
        }
    }
    // The fire ramp runs from a dark red up to a yellowish white.
    EXPECT_GT(rgb(89, 0), 2 * rgb(89, 1));
    EXPECT_LT(Luminance(palette, 89), 0.05);
    for (int entry = 90; entry <= 94; ++entry) {
        EXPECT_GT(Luminance(palette, entry), Luminance(palette, entry - 1)) << entry;
    }
    EXPECT_GE(rgb(94, 0), 240);
    EXPECT_GE(rgb(94, 1), 230);
    EXPECT_EQ(picture.indices.size(), 640u * 480u);
}

// A bullet takes any of the 256 entries at random and is five pixels of it: whatever entry it
// draws, it must not melt into the sky it flies over.
TEST(DataFiles, EveryEntryButTheSkysOwnStandsClearOfTheSky) {
    constexpr double kLeastDistance = 64.0;
    PcxPicture picture = ReadPcx(DataFile("back.pcx"));
    ASSERT_EQ(picture.palette.size(), 768u);
    auto shown = [&](int entry, int channel) {
        // The display keeps entries 0 and 255 black and white whatever the picture says.
        if (entry == 0 || entry == 255) {
            return entry == 0 ? 0.0 : 255.0;
        }
        return double(static_cast<unsigned char>(
            picture.palette[std::size_t(entry) * 3 + std::size_t(channel)]));
    };
    int nearest = -1;
    double least = 1e9;
    for (int entry = 0; entry < 256; ++entry) {
        if (entry == 11) {
            continue;
        }
        double red = shown(entry, 0) - shown(11, 0), green = shown(entry, 1) - shown(11, 1),
               blue = shown(entry, 2) - shown(11, 2);
        double distance = std::sqrt(red * red + green * green + blue * blue);
        EXPECT_GE(distance, kLeastDistance) << "entry " << entry << " lies too near the sky";
        if (distance < least) {
            least = distance;
            nearest = entry;
        }
    }
    std::cout << "nearest entry to the sky: " << nearest << " at " << least << " RGB steps\n";
}

TEST(DataFiles, IconHoldsSixteenAndThirtyTwoPixelBitmapsWithMasks) {
    std::string ico = DataFile("pravlen.ico");
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    EXPECT_EQ(Le(ico, 0, 2), 0u);
    EXPECT_EQ(Le(ico, 2, 2), 1u);
    ASSERT_EQ(Le(ico, 4, 2), 2u);
    std::size_t expectedOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        std::size_t entry = 6 + 16 * std::size_t(i);
        std::uint32_t size = i == 0 ? 16 : 32;
        SCOPED_TRACE(size);
        EXPECT_EQ(Le(ico, entry, 1), size);
        EXPECT_EQ(Le(ico, entry + 1, 1), size);
        EXPECT_EQ(Le(ico, entry + 6, 2), 32u) << "bits per pixel";
        std::size_t bytes = Le(ico, entry + 8, 4);
        std::size_t at = Le(ico, entry + 12, 4);
        EXPECT_EQ(at, expectedOffset);
        std::size_t maskRow = (size + 31) / 32 * 4;
        ASSERT_EQ(bytes, 40 + size * size * 4 + maskRow * size);
        ASSERT_LE(at + bytes, ico.size());
        EXPECT_EQ(Le(ico, at, 4), 40u);
        EXPECT_EQ(Le(ico, at + 4, 4), size);
        EXPECT_EQ(Le(ico, at + 8, 4), 2 * size);
        EXPECT_EQ(Le(ico, at + 14, 2), 32u);
        // The mask marks exactly the pixels whose alpha is 0, and some of each kind exist.
        std::size_t clear = 0;
        for (std::size_t y = 0; y < size; ++y) {
            for (std::size_t x = 0; x < size; ++x) {
                bool transparent = Le(ico, at + 40 + (y * size + x) * 4 + 3, 1) == 0;
                std::uint32_t maskByte =
                    Le(ico, at + 40 + size * size * 4 + y * maskRow + x / 8, 1);
                EXPECT_EQ(transparent, ((maskByte >> (7 - x % 8)) & 1) == 1) << x << "," << y;
                clear += transparent;
            }
        }
        EXPECT_GT(clear, 0u);
        EXPECT_LT(clear, std::size_t(size) * size / 2);
        expectedOffset += bytes;
    }
    EXPECT_EQ(ico.size(), expectedOffset);
}

} // namespace
