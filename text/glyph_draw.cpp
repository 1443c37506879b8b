#include "display/display.h"
#include "text/font.h"
#include "text/text.h"

namespace {

// Each pixel is clipped on its own; without a back buffer nothing is drawn.
void DrawGlyph(int x, int y, int colour, int columns, bool gradient) {
    // A glyph wholly off the screen returns early, which also keeps x + c and y + r in range.
    if (BackBits == nullptr || x <= -columns || x >= 640 || y <= -16 || y >= 480) {
        return;
    }
    int rowBytes = columns / 8;
    for (int r = 0; r < 16; ++r) {
        int py = y + r;
        if (py < 0 || py >= 480) {
            continue;
        }
        unsigned char ink = static_cast<unsigned char>(gradient ? (colour & 0xFF) + r : colour);
        unsigned char* row = BackBits + RowOffset[py];
        for (int c = 0; c < columns; ++c) {
            int px = x + c;
            unsigned char bits = GlyphBuffer[r * rowBytes + c / 8];
            if (px >= 0 && px < 640 && (bits & (0x80 >> (c % 8))) != 0) {
                row[px] = ink;
            }
        }
    }
}

} // namespace

void DrawGlyph16(int x, int y, int colour) {
    DrawGlyph(x, y, colour, 16, false);
}
void DrawGlyph8(int x, int y, int colour) {
    DrawGlyph(x, y, colour, 8, false);
}
void DrawGlyph16Gradient(int x, int y, int colour) {
    DrawGlyph(x, y, colour, 16, true);
}
void DrawGlyph8Gradient(int x, int y, int colour) {
    DrawGlyph(x, y, colour, 8, true);
}
