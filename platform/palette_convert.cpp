#include "platform/palette_convert.h"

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

#if defined(HAS_FOUR_PIXELS)
constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101ull;
#endif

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
        if (!all && std::memcmp(row, kept, std::size_t(width)) == 0) {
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
