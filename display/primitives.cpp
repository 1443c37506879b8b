#include "display/display.h"

#include <cstdint>
#include <cstring>

// While there is no back buffer (no display, or a frame whose lock failed) nothing is drawn.
void PutPixel(int x, int y, unsigned char colour) {
    if (BackBits == nullptr || x < 0 || x > 639 || y < 0 || y > 479) {
        return;
    }
    BackBits[RowOffset[y] + x] = colour;
}

// Four pixels per store: a word whose four bytes all hold the colour, 160 times a row (the
// compiler widens the stores further). A pitch of exactly 640 leaves no gap between the
// rows, and the frame is then one block for memset.
void ClearFrame(unsigned char colour) {
    if (BackBits == nullptr) {
        return;
    }
    if (Pitch == 640) {
        std::memset(BackBits, colour, 640 * 480);
        return;
    }
    std::uint32_t word = colour * 0x01010101u;
    unsigned char* row = BackBits;
    for (int y = 0; y < 480; ++y) {
        for (int i = 0; i < 160; ++i) {
            std::memcpy(row + 4 * i, &word, 4);
        }
        row += Pitch;
    }
}
