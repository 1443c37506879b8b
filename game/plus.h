// The plus sign of five pixels that a bullet or a particle is drawn as.
#pragma once

#include "display/display.h"

// The plus at (cx, cy) with a colour for each pixel, each pixel clipped as PutPixel clips.
void PutClippedPlus(int cx, int cy, unsigned char centre, unsigned char right, unsigned char left,
                    unsigned char below, unsigned char above);

// As PutClippedPlus. The five pixels never overlap, so the order they are put in does not
// show; one test finds a plus wholly on the screen, which then takes five plain stores, and
// the rare plus at an edge goes out of line so that this stays small enough to inline.
inline void PutPlus(unsigned char* bits, int cx, int cy, unsigned char centre, unsigned char right,
                    unsigned char left, unsigned char below, unsigned char above) {
    if (bits == nullptr || static_cast<unsigned>(cx - 1) >= unsigned(SCREEN_WIDTH - 2) ||
        static_cast<unsigned>(cy - 1) >= unsigned(SCREEN_HEIGHT - 2)) {
        PutClippedPlus(cx, cy, centre, right, left, below, above);
        return;
    }
    // All three rows are found before the first store, which might alias RowOffset.
    unsigned char* row = bits + RowOffset[cy] + cx;
    unsigned char* rowBelow = bits + RowOffset[cy + 1] + cx;
    unsigned char* rowAbove = bits + RowOffset[cy - 1] + cx;
    row[0] = centre;
    row[1] = right;
    row[-1] = left;
    *rowBelow = below;
    *rowAbove = above;
}
