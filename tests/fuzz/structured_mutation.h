// Shared by the structure-aware mutators: edge values for a header's fields, written little
// endian, so that the fuzzer tries the limits of sizes and counts instead of random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

inline std::uint32_t EdgeValue(std::minstd_rand& random) {
    static const std::uint32_t edges[] = {0,          1,          2,       3,   16,  99,
                                          100,        101,        255,     256, 257, 0x7FFF,
                                          0x8000,     0xFFFF,     0x10000, 40,  32,  0x7FFFFFFF,
                                          0x80000000, 0xFFFFFFFF, 0xFFFE,  640, 480, 1000000};
    if (random() % 4 == 0) {
        return static_cast<std::uint32_t>(random() % 64);
    }
    return edges[random() % (sizeof edges / sizeof edges[0])];
}

inline void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint32_t GetLe(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}
