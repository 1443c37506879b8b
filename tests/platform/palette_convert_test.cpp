// The one palette conversion: the table's layouts give the bytes each picture wants, and the
// wide path (eight indices at a time) gives the same pixels as one at a time, at every width
// and pitch.
#include "platform/palette_convert.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(PaletteConvertTest, LayoutsGiveTheBytesOfTheirPictures) {
    unsigned char palette[768] = {};
    palette[3 * 7] = 0x12;
    palette[3 * 7 + 1] = 0x34;
    palette[3 * 7 + 2] = 0x56;
    std::uint32_t rgba[256];
    std::uint32_t xrgb[256];
    RebuildPixelTable(palette, RGBA_BYTES, rgba);
    RebuildPixelTable(palette, XRGB_WORDS, xrgb);
    unsigned char bytes[4];
    std::memcpy(bytes, &rgba[7], 4);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(xrgb[7], 0x123456u);
    EXPECT_EQ(rgba[0], 0xFF000000u);
}

TEST(PaletteConvertTest, EveryWidthAndPitchGivesEachPixelItsColour) {
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        table[i] = i * 0x01010101u ^ 0x00FF00FFu;
    }
    const int width = 37;
    const int height = 5;
    const int pitch = 45;
    std::vector<unsigned char> indices(std::size_t(pitch) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Runs of one index (the wide path's single lookup) and runs of noise.
        indices[i] = static_cast<unsigned char>(i % 20 < 10 ? 3 : i * 29);
    }
    for (int w = 1; w <= width; ++w) {
        std::vector<std::uint32_t> pixels(std::size_t(width + 3) * height, 0xDEADBEEFu);
        ConvertIndexedFrame(indices.data(), pitch, table, pixels.data(), (width + 3) * 4, w,
                            height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width + 3; ++x) {
                std::uint32_t want =
                    x < w ? table[indices[std::size_t(y * pitch + x)]] : 0xDEADBEEFu;
                ASSERT_EQ(pixels[std::size_t(y * (width + 3) + x)], want)
                    << "width " << w << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
