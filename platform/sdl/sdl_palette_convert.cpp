#include "platform/sdl/sdl_palette_convert.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101ull;

#if defined(__SSE2__)
// The pixels of four indices.
inline __m128i FourPixels(const std::uint32_t* table, const unsigned char* from) {
    auto pixel = [&](int at) { return _mm_cvtsi32_si128(static_cast<int>(table[from[at]])); };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(0), pixel(1)),
                              _mm_unpacklo_epi32(pixel(2), pixel(3)));
}
#endif

// Eight indices are read in one load. A game frame is mostly wide spans of one colour (the
// sky, the fills), so eight equal indices cost one lookup; other groups cost one lookup per
// pixel, and the pixels are stored four at a time.
void ConvertRow(const unsigned char* from, const std::uint32_t* table, unsigned char* to,
                int width) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= width; x += 8) {
        std::uint64_t i;
        std::memcpy(&i, from + x, 8);
        auto* out = reinterpret_cast<__m128i*>(to + std::size_t(x) * 4);
        if (i == (i & 0xFF) * EVERY_BYTE) {
            __m128i same = _mm_set1_epi32(static_cast<int>(table[i & 0xFF]));
            _mm_storeu_si128(out, same);
            _mm_storeu_si128(out + 1, same);
        } else {
            _mm_storeu_si128(out, FourPixels(table, from + x));
            _mm_storeu_si128(out + 1, FourPixels(table, from + x + 4));
        }
    }
#endif
    for (; x < width; ++x) {
        std::memcpy(to + std::size_t(x) * 4, &table[from[x]], 4);
    }
}

} // namespace

void ConvertIndexedFrame(const unsigned char* indices, int indexPitch, const std::uint32_t* table,
                         void* pixels, int pixelPitch, int width, int height) {
    auto* to = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        ConvertRow(indices + std::ptrdiff_t(y) * indexPitch, table,
                   to + std::ptrdiff_t(y) * pixelPitch, width);
    }
}
