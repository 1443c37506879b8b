// The one palette conversion: the table's layouts give the bytes each picture wants, and the
// wide path (eight indices at a time) gives the same pixels as one at a time, at every width
// and pitch, scaled or not.
#include "platform/palette_convert.h"
#include "platform/screen_place.h"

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

// Only the rows that differ from the ones shown are converted and named; a frame that changed
// nowhere names no row, and `all` converts every row whatever was shown.
TEST(PaletteConvertTest, ChangedRowsAreConvertedAndNamedAlone) {
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        table[i] = 0xFF000000u | i;
    }
    // Wider than the sixteen columns compared at a time, so that the last ones are compared alone.
    const int width = 21;
    const int height = 10;
    const int pitch = 24;
    std::vector<unsigned char> indices(std::size_t(pitch) * height, 5);
    std::vector<unsigned char> shown(std::size_t(width) * height, 0);
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0);
    auto convert = [&](bool all) {
        return ConvertChangedRows(indices.data(), pitch, shown.data(), all, table, pixels.data(),
                                  width * 4, width, height);
    };
    RowBand first = convert(false);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.end, height);
    EXPECT_EQ(pixels.back(), table[5]);

    RowBand none = convert(false);
    EXPECT_EQ(none.first, none.end);

    indices[std::size_t(3 * pitch + 20)] = 9;
    indices[std::size_t(6 * pitch)] = 9;
    // Past the row's width, within the pitch: not part of the picture.
    indices[std::size_t(8 * pitch + 22)] = 9;
    pixels.assign(pixels.size(), 0);
    RowBand some = convert(false);
    EXPECT_EQ(some.first, 3);
    EXPECT_EQ(some.end, 7);
    EXPECT_EQ(pixels[std::size_t(3 * width + 20)], table[9]);
    EXPECT_EQ(pixels[std::size_t(6 * width)], table[9]);
    // Rows 4 and 5 did not change and were not written.
    EXPECT_EQ(pixels[std::size_t(4 * width)], 0u);
    EXPECT_EQ(pixels[std::size_t(9 * width)], 0u);

    table[5] = 0xFF0000FFu;
    RowBand all = convert(true);
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.end, height);
    EXPECT_EQ(pixels[std::size_t(4 * width)], table[5]);
}

// Every span of columns of a row, scaled to areas whole and not whole, larger and smaller: each
// window pixel of the span shows the column whose block it lies in, and no pixel outside the
// span is written.
TEST(PaletteConvertTest, ScaledColumnsFillTheirBlocksAndNothingElse) {
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        table[i] = 0xFF000000u | i * 0x010307u;
    }
    const int count = 41;
    unsigned char indices[count];
    for (int x = 0; x < count; ++x) {
        // Runs of one index across groups of eight, and noise.
        indices[x] = static_cast<unsigned char>(x < 26 ? 4 + x / 13 : x * 53);
    }
    const std::uint32_t untouched = 0xDEADBEEFu;
    for (int size : {41, 82, 92, 123, 189, 200, 25, 3}) {
        std::vector<int> columnStart(count + 1);
        for (int x = 0; x <= count; ++x) {
            columnStart[std::size_t(x)] = BlockStart(2, size, count, x);
        }
        for (int first = 0; first <= count; ++first) {
            for (int end = first; end <= count; ++end) {
                std::vector<std::uint32_t> row(std::size_t(size) + 4, untouched);
                ConvertScaledColumns(indices, table, columnStart.data(), first, end, row.data());
                for (int x = 0; x < count; ++x) {
                    for (int at = columnStart[std::size_t(x)]; at < columnStart[std::size_t(x) + 1];
                         ++at) {
                        std::uint32_t want = x >= first && x < end ? table[indices[x]] : untouched;
                        ASSERT_EQ(row[std::size_t(at)], want)
                            << "size " << size << ", columns " << first << "-" << end << " at "
                            << at;
                    }
                }
                for (int at : {0, 1, size + 2, size + 3}) {
                    ASSERT_EQ(row[std::size_t(at)], untouched) << "size " << size << " at " << at;
                }
            }
        }
    }
}

// The spans of a row, each from a changed column to a changed column, cover every change and
// are split only by CHANGE_GAP or more unchanged columns.
TEST(PaletteConvertTest, ChangedColumnsSpanTheChangesSplitByLongGaps) {
    struct Case {
        int width;
        std::vector<int> changed;
        std::vector<std::pair<int, int>> spans;
    };
    const int gap = CHANGE_GAP;
    const Case cases[] = {
        {640, {}, {}},
        {640, {0}, {{0, 1}}},
        {640, {639}, {{639, 640}}},
        {640, {7, 8}, {{7, 9}}},
        {640, {3, 600}, {{3, 4}, {600, 601}}},
        {640, {3, 4 + gap - 1}, {{3, 4 + gap}}},
        {640, {3, 4 + gap + 8}, {{3, 4}, {4 + gap + 8, 4 + gap + 9}}},
        {640, {0, 100, 101, 300, 639}, {{0, 1}, {100, 102}, {300, 301}, {639, 640}}},
        {37, {36}, {{36, 37}}},
        {37, {0, 36}, {{0, 1}, {36, 37}}},
        {37, {29, 31}, {{29, 32}}},
        {5, {2}, {{2, 3}}},
        {16, {8, 15}, {{8, 16}}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> shown(std::size_t(c.width), 7);
        std::vector<unsigned char> row = shown;
        for (int x : c.changed) {
            row[std::size_t(x)] = 8;
        }
        std::vector<std::pair<int, int>> spans;
        for (ColumnSpan span = ChangedColumns(row.data(), shown.data(), 0, c.width);
             span.first < span.end && spans.size() < 10;
             span = ChangedColumns(row.data(), shown.data(), span.end, c.width)) {
            spans.emplace_back(span.first, span.end);
        }
        EXPECT_EQ(spans, c.spans) << "width " << c.width << ", first change "
                                  << (c.changed.empty() ? -1 : c.changed[0]);
    }
}

} // namespace
