// The one conversion of a shown frame: palette indices through a table of 256 ready-made
// 32-bit pixels, written straight into the memory the picture is shown from (a texture, a
// window's surface, a bitmap, the page's RGBA buffer). It needs no other header, so that every
// backend and a benchmark can link it on its own.
#pragma once

#include <cstdint>

// Where a 32-bit pixel keeps its channels: each 8-bit channel shifted right by its loss
// (0 for 8-bit channels) and left by its shift, and alpha, always opaque, as a mask.
struct PixelLayout {
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
    int redLoss = 0;
    int greenLoss = 0;
    int blueLoss = 0;
    std::uint32_t alpha = 0;
};

// Red, green, blue and alpha bytes in memory order on a little-endian target: the canvas's
// ImageData.
constexpr PixelLayout RGBA_BYTES{0, 8, 16, 0, 0, 0, 0xFF000000u};
// 0x00RRGGBB: a 32-bit device-independent bitmap.
constexpr PixelLayout XRGB_WORDS{16, 8, 0, 0, 0, 0, 0};

// The table of the colours a palette of 256 red, green, blue triples shows in.
void RebuildPixelTable(const unsigned char* palette, const PixelLayout& layout,
                       std::uint32_t table[256]);

void ConvertIndexedFrame(const unsigned char* indices, int indexPitch, const std::uint32_t* table,
                         void* pixels, int pixelPitch, int width, int height);

// Converts columns first to end (not included) of a row of indices scaled across, as
// nearest-neighbour scaling shows them: column x becomes pixels columnStart[x] to
// columnStart[x + 1] (not included) of `to`, all of its colour, and nothing outside
// columnStart[first] to columnStart[end] is written. columnStart never falls from one column
// to the next; a column may cover no pixel (a picture scaled down).
void ConvertScaledColumns(const unsigned char* indices, const std::uint32_t* table,
                          const int* columnStart, int first, int end, std::uint32_t* to);

// Columns of a row that differ from the row shown, from column `from` on: first to end (not
// included), where end is followed by at least CHANGE_GAP columns that do not differ or by
// none that does, so that a row changed at its two ends gives two short spans. Empty
// (first == end) when no column from `from` on differs.
struct ColumnSpan {
    int first = 0;
    int end = 0;
};
constexpr int CHANGE_GAP = 32;
ColumnSpan ChangedColumns(const unsigned char* row, const unsigned char* shown, int from,
                          int width);

// The rows of a frame that changed: first to end (not included), empty when first == end.
struct RowBand {
    int first = 0;
    int end = 0;
};

// Converts only the rows of a frame that differ from `shown` (the indices converted last,
// width x height bytes, which it brings up to date), or every row where `all` is true (new
// colours, a first frame), and gives the band of rows that changed, for a backend to send
// only those.
RowBand ConvertChangedRows(const unsigned char* indices, int indexPitch, unsigned char* shown,
                           bool all, const std::uint32_t* table, void* pixels, int pixelPitch,
                           int width, int height);
