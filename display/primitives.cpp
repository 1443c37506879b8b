#include "display/display.h"

#include <cstring>

// While there is no back buffer (no display, or a frame whose lock failed) nothing is drawn.
void PutPixel(int x, int y, unsigned char colour) {
    if (BackBits == nullptr || x < 0 || x > 639 || y < 0 || y > 479) {
        return;
    }
    BackBits[RowOffset[y] + x] = colour;
}

// memset makes the four-pixel stores of the fill with the widest stores the machine has; a
// pitch of exactly 640 leaves no gap between rows, so the frame is then one block.
void ClearFrame(unsigned char colour) {
    if (BackBits == nullptr) {
        return;
    }
    if (Pitch == 640) {
        std::memset(BackBits, colour, 640 * 480);
        return;
    }
    unsigned char* row = BackBits;
    for (int y = 0; y < 480; ++y) {
        std::memset(row, colour, 640);
        row += Pitch;
    }
}
