#include "display/display.h"

#include <cstdint>
#include <cstring>

// While there is no back buffer (no display, or a frame whose lock failed) nothing is drawn.
void PutPixel(int x, int y, unsigned char colour) {
    if (BackBits == nullptr || x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) {
        return;
    }
    BackBits[RowOffset[y] + x] = colour;
}

// Four pixels per store: a word whose four bytes all hold the colour, a quarter of the width
// times a row (the compiler widens the stores further). A pitch of exactly the width leaves
// no gap between the rows, and the frame is then one block for memset.
void ClearFrame(unsigned char colour) {
    if (BackBits == nullptr) {
        return;
    }
    if (Pitch == SCREEN_WIDTH) {
        std::memset(BackBits, colour, SCREEN_WIDTH * SCREEN_HEIGHT);
        return;
    }
    std::uint32_t word = colour * 0x01010101u;
    unsigned char* row = BackBits;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int i = 0; i < SCREEN_WIDTH / 4; ++i) {
            std::memcpy(row + 4 * i, &word, 4);
        }
        row += Pitch;
    }
}
