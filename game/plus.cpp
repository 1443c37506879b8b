/*
 * Puts a plus through five PutPixel calls, for PutPlus when it cannot store all five pixels
 * directly.
 */
#include "game/plus.h"

void PutClippedPlus(int cx, int cy, unsigned char centre, unsigned char right, unsigned char left,
                    unsigned char below, unsigned char above) {
    PutPixel(cx, cy, centre);
    PutPixel(cx + 1, cy, right);
    PutPixel(cx - 1, cy, left);
    PutPixel(cx, cy + 1, below);
    PutPixel(cx, cy - 1, above);
}
