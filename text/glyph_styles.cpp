#include "text/font.h"
#include "text/text.h"

// Every shift stays inside one byte: nothing passes between the two halves of a 16-column row.
namespace {

// rowBytes is 2 for a 16-column glyph and 1 for an 8-column one; both have 16 rows. Each ink
// pixel also inks its left neighbour, except a pixel with ink on both sides: two strokes one
// pixel apart (the bars of ㅐ and ㅔ) stay two. The gap is seen across the halves of a row.
void BoldGlyph(int rowBytes) {
    for (int row = 0; row < 16; ++row) {
        unsigned char* bytes = GlyphBuffer + row * rowBytes;
        unsigned char bold[2];
        for (int i = 0; i < rowBytes; ++i) {
            unsigned ink = bytes[i];
            unsigned inkOnTheLeft = (ink >> 1) | (i > 0 ? (bytes[i - 1] & 1u) << 7 : 0u);
            unsigned gaps = ~ink & (ink << 1) & inkOnTheLeft;
            bold[i] = static_cast<unsigned char>((ink | (ink << 1)) & ~gaps);
        }
        for (int i = 0; i < rowBytes; ++i) {
            bytes[i] = bold[i];
        }
    }
}

// The ink's neighbours to the right and below (and, for the outline, left and above), less
// the ink itself.
void FringeGlyph(int rowBytes, bool outline) {
    int size = 16 * rowBytes;
    unsigned char source[32];
    unsigned char result[32];
    for (int i = 0; i < size; ++i) {
        source[i] = GlyphBuffer[i];
        result[i] = static_cast<unsigned char>(source[i] | (source[i] >> 1));
        if (outline) {
            result[i] = static_cast<unsigned char>(result[i] | (source[i] << 1));
        }
    }
    for (int i = rowBytes; i < size; ++i) {
        result[i] |= source[i - rowBytes];
    }
    if (outline) {
        for (int i = 0; i < size - rowBytes; ++i) {
            result[i] |= source[i + rowBytes];
        }
    }
    for (int i = 0; i < size; ++i) {
        GlyphBuffer[i] = result[i] ^ source[i];
    }
}

} // namespace

void OutlineGlyph16() {
    FringeGlyph(2, true);
}
void OutlineGlyph8() {
    FringeGlyph(1, true);
}
void ShadowGlyph16() {
    FringeGlyph(2, false);
}
void ShadowGlyph8() {
    FringeGlyph(1, false);
}
void BoldGlyph16() {
    BoldGlyph(2);
}
void BoldGlyph8() {
    BoldGlyph(1);
}
