// Helpers of the text tests: glyphs put straight into the font stores, and the ink read back
// from a test screen.
#pragma once

#include "tests/support/test_screen.h"
#include "text/font.h"

#include <array>
#include <cstdint>
#include <cstring>

// Rows of 16 bits, bit 15 the leftmost column, as the screen shows a cell.
using Cell = std::array<std::uint16_t, 16>;

inline void ClearFonts() {
    std::memset(&HangulFont, 0, sizeof HangulFont);
    std::memset(EnglishFont, 0, sizeof EnglishFont);
}

// The pixels of colour `colour` in the 16 x 16 cell at (x, y).
inline Cell InkAt(const TestScreen& screen, int x, int y, int colour) {
    Cell cell{};
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            if (screen.at(x + c, y + r) == colour) {
                cell[std::size_t(r)] |= std::uint16_t(0x8000 >> c);
            }
        }
    }
    return cell;
}

// An 8-column glyph as a cell: byte r in the left half of row r.
inline Cell Cell8(const unsigned char* glyph) {
    Cell cell{};
    for (int r = 0; r < 16; ++r) {
        cell[std::size_t(r)] = std::uint16_t(glyph[r] << 8);
    }
    return cell;
}

inline Cell Cell16(const unsigned char* glyph) {
    Cell cell{};
    for (int r = 0; r < 16; ++r) {
        cell[std::size_t(r)] = std::uint16_t(glyph[2 * r] << 8 | glyph[2 * r + 1]);
    }
    return cell;
}
