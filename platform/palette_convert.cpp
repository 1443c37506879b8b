#include "platform/palette_convert.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

// Four pixels in one vector register, where the target has them: SSE2, or WebAssembly's SIMD.
#if defined(__SSE2__)
#define HAS_FOUR_PIXELS 1
using FourPixels = __m128i;
inline FourPixels Same(std::uint32_t pixel) {
    return _mm_set1_epi32(static_cast<int>(pixel));
}
inline FourPixels Look(const std::uint32_t* table, const unsigned char* from) {
    auto pixel = [&](int at) { return _mm_cvtsi32_si128(static_cast<int>(table[from[at]])); };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(0), pixel(1)),
                              _mm_unpacklo_epi32(pixel(2), pixel(3)));
}
inline void Store(unsigned char* to, FourPixels pixels) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels);
}
#elif defined(__wasm_simd128__)
#define HAS_FOUR_PIXELS 1
using FourPixels = v128_t;
inline FourPixels Same(std::uint32_t pixel) {
    return wasm_u32x4_splat(pixel);
}
inline FourPixels Look(const std::uint32_t* table, const unsigned char* from) {
    return wasm_u32x4_make(table[from[0]], table[from[1]], table[from[2]], table[from[3]]);
}
inline void Store(unsigned char* to, FourPixels pixels) {
    wasm_v128_store(to, pixels);
}
#endif

constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101ull;

// Eight indices are read in one load. A game frame is mostly wide spans of one colour (the
// sky, the fills), so eight equal indices cost one lookup; other groups cost one lookup per
// pixel, and the pixels are stored four at a time.
void ConvertRow(const unsigned char* from, const std::uint32_t* table, unsigned char* to,
                int width) {
    int x = 0;
#if defined(HAS_FOUR_PIXELS)
    for (; x + 8 <= width; x += 8) {
        std::uint64_t i;
        std::memcpy(&i, from + x, 8);
        unsigned char* out = to + std::size_t(x) * 4;
        if (i == (i & 0xFF) * EVERY_BYTE) {
            FourPixels same = Same(table[i & 0xFF]);
            Store(out, same);
            Store(out + 16, same);
        } else {
            Store(out, Look(table, from + x));
            Store(out + 16, Look(table, from + x + 4));
        }
    }
#endif
    for (; x < width; ++x) {
        std::memcpy(to + std::size_t(x) * 4, &table[from[x]], 4);
    }
}

// Pixels a to b (not included) of `to` in one colour: four at a time, the last four ending at
// b, which may cover pixels already written with the same colour.
void Fill(std::uint32_t* to, int a, int b, std::uint32_t pixel) {
#if defined(HAS_FOUR_PIXELS)
    if (b - a >= 4) {
        FourPixels same = Same(pixel);
        for (; a + 4 < b; a += 4) {
            Store(reinterpret_cast<unsigned char*>(to + a), same);
        }
        Store(reinterpret_cast<unsigned char*>(to + b - 4), same);
        return;
    }
#endif
    for (; a < b; ++a) {
        to[a] = pixel;
    }
}

// A bit for each of sixteen columns that differ, the first column the lowest bit.
unsigned Differ16(const unsigned char* row, const unsigned char* shown) {
#if defined(__SSE2__)
    __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown)));
    return ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
#elif defined(__wasm_simd128__)
    v128_t same = wasm_i8x16_eq(wasm_v128_load(row), wasm_v128_load(shown));
    return ~static_cast<unsigned>(wasm_i8x16_bitmask(same)) & 0xFFFFu;
#else
    unsigned differ = 0;
    for (int i = 0; i < 16; ++i) {
        differ |= unsigned(row[i] != shown[i]) << i;
    }
    return differ;
#endif
}

std::uint64_t Eight(const unsigned char* from) {
    std::uint64_t i;
    std::memcpy(&i, from, 8);
    return i;
}

// Not memcmp: the C libraries of the browser build and of Wine compare a byte or a word at a
// time, where this compares sixteen bytes (eight without vector instructions).
bool SameRow(const unsigned char* row, const unsigned char* shown, int width) {
    int x = 0;
#if defined(__SSE2__) || defined(__wasm_simd128__)
    for (; x + 16 <= width; x += 16) {
        if (Differ16(row + x, shown + x) != 0) {
            return false;
        }
    }
#else
    for (; x + 8 <= width; x += 8) {
        if (Eight(row + x) != Eight(shown + x)) {
            return false;
        }
    }
#endif
    for (; x < width; ++x) {
        if (row[x] != shown[x]) {
            return false;
        }
    }
    return true;
}

} // namespace

void RebuildPixelTable(const unsigned char* palette, const PixelLayout& layout,
                       std::uint32_t table[256]) {
    for (std::size_t i = 0; i < 256; ++i) {
        const unsigned char* rgb = palette + 3 * i;
        table[i] = (std::uint32_t(rgb[0] >> layout.redLoss) << layout.redShift) |
                   (std::uint32_t(rgb[1] >> layout.greenLoss) << layout.greenShift) |
                   (std::uint32_t(rgb[2] >> layout.blueLoss) << layout.blueShift) | layout.alpha;
    }
}

void ConvertIndexedFrame(const unsigned char* indices, int indexPitch, const std::uint32_t* table,
                         void* pixels, int pixelPitch, int width, int height) {
    auto* to = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        ConvertRow(indices + std::ptrdiff_t(y) * indexPitch, table,
                   to + std::ptrdiff_t(y) * pixelPitch, width);
    }
}

RowBand ConvertChangedRows(const unsigned char* indices, int indexPitch, unsigned char* shown,
                           bool all, const std::uint32_t* table, void* pixels, int pixelPitch,
                           int width, int height) {
    auto* to = static_cast<unsigned char*>(pixels);
    RowBand band{height, height};
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = indices + std::ptrdiff_t(y) * indexPitch;
        unsigned char* kept = shown + std::ptrdiff_t(y) * width;
        if (!all && SameRow(row, kept, width)) {
            continue;
        }
        std::memcpy(kept, row, std::size_t(width));
        ConvertRow(row, table, to + std::ptrdiff_t(y) * pixelPitch, width);
        band.first = band.first == height ? y : band.first;
        band.end = y + 1;
    }
    if (band.first == height) {
        band = RowBand{0, 0};
    }
    return band;
}

// Runs of equal indices, eight at a time, are one fill. Another column of at most four pixels
// is one store of four; what it writes past its own pixels belongs to the columns after it,
// which are written later, so it is stored only where those four end within the span.
void ConvertScaledColumns(const unsigned char* indices, const std::uint32_t* table,
                          const int* columnStart, int first, int end, std::uint32_t* to) {
    [[maybe_unused]] int stop = columnStart[end];
    int x = first;
    while (x < end) {
        std::uint64_t group = x + 8 <= end ? Eight(indices + x) : 0;
        if (x + 8 <= end && group == (group & 0xFF) * EVERY_BYTE) {
            int runEnd = x + 8;
            while (runEnd + 8 <= end && Eight(indices + runEnd) == group) {
                runEnd += 8;
            }
            Fill(to, columnStart[x], columnStart[runEnd], table[group & 0xFF]);
            x = runEnd;
            continue;
        }
        for (int groupEnd = x + 8 < end ? x + 8 : end; x < groupEnd; ++x) {
            int a = columnStart[x];
            int b = columnStart[x + 1];
            std::uint32_t pixel = table[indices[x]];
#if defined(HAS_FOUR_PIXELS)
            if (b - a <= 4 && a + 4 <= stop) {
                Store(reinterpret_cast<unsigned char*>(to + a), Same(pixel));
                continue;
            }
#endif
            Fill(to, a, b, pixel);
        }
    }
}

// Sixteen columns are compared at a time, the first and last that differ found from the bits
// of those that do.
ColumnSpan ChangedColumns(const unsigned char* row, const unsigned char* shown, int from,
                          int width) {
    int first = from;
    unsigned differ = 0;
    while (first + 16 <= width && (differ = Differ16(row + first, shown + first)) == 0) {
        first += 16;
    }
    if (differ != 0) {
        first += std::countr_zero(differ);
    }
    while (first < width && row[first] == shown[first]) {
        ++first;
    }
    if (first >= width) {
        return ColumnSpan{width, width};
    }
    int end = first + 1;
    int x = end;
    for (; x + 16 <= width && x - end < CHANGE_GAP; x += 16) {
        differ = Differ16(row + x, shown + x);
        end = differ != 0 ? x + 32 - std::countl_zero(differ) : end;
    }
    for (; x < width && x - end < CHANGE_GAP; ++x) {
        end = row[x] != shown[x] ? x + 1 : end;
    }
    return ColumnSpan{first, end};
}
