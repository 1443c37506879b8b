#include "platform/sdl/sdl_palette_convert.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Eight indices are read in one load, looked up, and their pixels stored four at a time,
// so the loop costs one table load per pixel and a couple of register moves.
void ConvertRow(const unsigned char* from, const std::uint32_t* table, unsigned char* to,
                int width) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= width; x += 8) {
        std::uint64_t i;
        std::memcpy(&i, from + x, 8);
        __m128i low = _mm_setr_epi32(
            static_cast<int>(table[i & 0xFF]), static_cast<int>(table[(i >> 8) & 0xFF]),
            static_cast<int>(table[(i >> 16) & 0xFF]), static_cast<int>(table[(i >> 24) & 0xFF]));
        __m128i high = _mm_setr_epi32(
            static_cast<int>(table[(i >> 32) & 0xFF]), static_cast<int>(table[(i >> 40) & 0xFF]),
            static_cast<int>(table[(i >> 48) & 0xFF]), static_cast<int>(table[i >> 56]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + std::size_t(x) * 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + std::size_t(x) * 4 + 16), high);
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
