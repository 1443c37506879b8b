// The decoding table behind platform/cp949.h, made by tools/cp949 and kept as data.
#pragma once

#include <cstdint>

// Lead bytes run from 0x81 to 0xFD; trail bytes take three ranges, numbered in turn.
constexpr int CP949_FIRST_LEAD = 0x81;
constexpr int CP949_LAST_LEAD = 0xFD;
constexpr int CP949_TRAILS = 26 + 26 + 126; // 0x41-0x5A, 0x61-0x7A, 0x81-0xFE

// The position of a trail byte in its lead byte's row, or -1 where no character has it.
constexpr int Cp949TrailIndex(int trail) {
    if (trail >= 0x41 && trail <= 0x5A) {
        return trail - 0x41;
    }
    if (trail >= 0x61 && trail <= 0x7A) {
        return trail - 0x61 + 26;
    }
    if (trail >= 0x81 && trail <= 0xFE) {
        return trail - 0x81 + 52;
    }
    return -1;
}

// The code point of each pair, row by lead byte; 0 where the pair is no character.
extern const std::uint16_t CP949_TO_UNICODE[CP949_LAST_LEAD - CP949_FIRST_LEAD + 1][CP949_TRAILS];
