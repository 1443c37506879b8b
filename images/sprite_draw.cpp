#include "display/display.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "images/sprite_paths.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Both masks below return bit i set where pixel i of the count (at most 64) bytes is opaque.
// A short tail is compared through a load that ends at the tail's end and reaches back into
// the bytes before it (offset of them belong to the row), so no byte outside the row's
// visible part is read.

std::uint64_t OpaqueBits(std::uint64_t clear, int count) {
    std::uint64_t valid = count == 64 ? ~0ull : (1ull << count) - 1;
    return ~clear & valid;
}

#if defined(__SSE2__)

// Sixteen bytes compared at a time.
inline __attribute__((always_inline)) std::uint64_t OpaqueMaskSse2(const unsigned char* source,
                                                                   int count, int offset) {
    const __m128i transparent = _mm_set1_epi8(static_cast<char>(TRANSPARENT_INDEX));
    std::uint64_t clear = 0;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        unsigned bits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, transparent)));
        clear |= static_cast<std::uint64_t>(bits) << i;
    }
    int tail = count - i;
    if (tail > 0) {
        if (offset + count >= 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + count - 16));
            unsigned bits =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, transparent)));
            clear |= static_cast<std::uint64_t>(bits >> (16 - tail)) << i;
        } else {
            for (int j = i; j < count; ++j) {
                clear |= static_cast<std::uint64_t>(source[j] == TRANSPARENT_INDEX) << j;
            }
        }
    }
    return OpaqueBits(clear, count);
}

#endif

// Eight bytes as one word, the first in the lowest bits whatever the byte order.
inline std::uint64_t LoadWord(const unsigned char* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, 8);
    } else {
        for (int i = 0; i < 8; ++i) {
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        }
    }
    return word;
}

// Bit i set where byte i of the word is transparent: such a byte becomes zero, each zero byte
// gets its top bit set alone, and one multiplication gathers the eight top bits.
inline unsigned TransparentBits(std::uint64_t word) {
    constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t x = word ^ (0x0101010101010101ull * TRANSPARENT_INDEX);
    std::uint64_t zero = ~(((x & LOW7) + LOW7) | x | LOW7);
    return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080ull) >> 56);
}

// Eight bytes compared at a time in a 64-bit word, for targets without SSE2.
inline __attribute__((always_inline)) std::uint64_t OpaqueMaskPortable(const unsigned char* source,
                                                                       int count, int offset) {
    std::uint64_t clear = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        clear |= static_cast<std::uint64_t>(TransparentBits(LoadWord(source + i))) << i;
    }
    int tail = count - i;
    if (tail > 0) {
        if (offset + count >= 8) {
            unsigned bits = TransparentBits(LoadWord(source + count - 8));
            clear |= static_cast<std::uint64_t>(bits >> (8 - tail)) << i;
        } else {
            for (int j = i; j < count; ++j) {
                clear |= static_cast<std::uint64_t>(source[j] == TRANSPARENT_INDEX) << j;
            }
        }
    }
    return OpaqueBits(clear, count);
}

// One opaque run as one block, written only inside the run. Runs of up to 3 bytes (most
// runs of a speckled sprite) take byte stores at their first, middle and last byte, so that
// their length costs no further branch; longer runs take whole 16-, 8- or 4-byte words, the
// last one overlapping the one before.
inline __attribute__((always_inline)) void CopyRun(unsigned char* destination,
                                                   const unsigned char* source, int length) {
    if (length <= 3) {
        unsigned char first = source[0];
        unsigned char middle = source[length >> 1];
        unsigned char last = source[length - 1];
        destination[0] = first;
        destination[length >> 1] = middle;
        destination[length - 1] = last;
    } else if (length >= 16) {
        int i = 0;
        for (; i + 16 < length; i += 16) {
            std::memcpy(destination + i, source + i, 16);
        }
        std::memcpy(destination + length - 16, source + length - 16, 16);
    } else if (length >= 8) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, source, 8);
        std::memcpy(&tail, source + length - 8, 8);
        std::memcpy(destination, &head, 8);
        std::memcpy(destination + length - 8, &tail, 8);
    } else {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, source, 4);
        std::memcpy(&tail, source + length - 4, 4);
        std::memcpy(destination, &head, 4);
        std::memcpy(destination + length - 4, &tail, 4);
    }
}

// The index of the lowest set bit of a word that has one. The builtin may assume a set bit,
// which spares the check for zero that std::countr_zero must make.
inline int LowestSetBit(std::uint64_t word) {
#if defined(__GNUC__)
    return __builtin_ctzll(word);
#else
    return std::countr_zero(word);
#endif
}

// The row's visible part in blocks of 64 pixels. The block's opaque runs are found from the
// mask's bits where a run starts and where it ends; transparent runs are never visited.
template <std::uint64_t (*OpaqueMask)(const unsigned char*, int, int)>
inline __attribute__((always_inline)) void DrawRow(unsigned char* destination,
                                                   const unsigned char* source, int count) {
    for (int block = 0; block < count; block += 64) {
        int length = count - block < 64 ? count - block : 64;
        std::uint64_t opaque = OpaqueMask(source + block, length, block);
        std::uint64_t starts = opaque & ~(opaque << 1);
        std::uint64_t ends = opaque & ~(opaque >> 1);
        while (starts != 0) {
            int start = LowestSetBit(starts);
            int end = LowestSetBit(ends);
            starts &= starts - 1;
            ends &= ends - 1;
            CopyRun(destination + block + start, source + block + start, end - start + 1);
        }
    }
}

template <std::uint64_t (*OpaqueMask)(const unsigned char*, int, int)>
void DrawClipped(int x, int y, int frameOffset) {
    if (BackBits == nullptr || frameOffset < 0 || frameOffset > ARENA_SIZE - 4) {
        return;
    }
    const unsigned char* frame = SpriteArena + frameOffset;
    int width = static_cast<short>(frame[0] | frame[1] << 8);
    int height = static_cast<short>(frame[2] | frame[3] << 8);
    if (width <= 0 || height <= 0 ||
        static_cast<long>(width) * height > static_cast<long>(ARENA_SIZE - 4 - frameOffset)) {
        return;
    }
    // Worked out in 64 bits, so that no position near the int limits overflows.
    long long left = x;
    long long top = y;
    long long colEnd = left + width > SCREEN_WIDTH ? SCREEN_WIDTH - left : width;
    long long rowEnd = top + height > SCREEN_HEIGHT ? SCREEN_HEIGHT - top : height;
    long long colStart = left < 0 ? -left : 0;
    long long rowStart = top < 0 ? -top : 0;
    if (colStart >= colEnd || rowStart >= rowEnd) {
        return;
    }
    const unsigned char* source = frame + 4 + rowStart * width + colStart;
    unsigned char* destination = BackBits + RowOffset[top < 0 ? 0 : top] + (left < 0 ? 0 : left);
    int count = static_cast<int>(colEnd - colStart);
    for (long long row = rowStart; row < rowEnd; ++row) {
        DrawRow<OpaqueMask>(destination, source, count);
        source += width;
        destination += Pitch;
    }
}

// The mask DrawSprite takes: the target's fastest.
#if defined(__SSE2__)
constexpr auto FastestOpaqueMask = OpaqueMaskSse2;
#else
constexpr auto FastestOpaqueMask = OpaqueMaskPortable;
#endif

} // namespace

void DrawSprite(int x, int y, int frameOffset) {
    DrawClipped<FastestOpaqueMask>(x, y, frameOffset);
}

void DrawSpritePortable(int x, int y, int frameOffset) {
    DrawClipped<OpaqueMaskPortable>(x, y, frameOffset);
}

#if defined(__SSE2__)
void DrawSpriteSse2(int x, int y, int frameOffset) {
    DrawClipped<OpaqueMaskSse2>(x, y, frameOffset);
}
#endif
