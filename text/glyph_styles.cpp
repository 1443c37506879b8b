#include "text/font.h"
#include "text/text.h"

// Every shift stays inside one byte: nothing passes between the two halves of a 16-column row.
namespace {

// rowBytes is 2 for a 16-column glyph and 1 for an 8-column one; both have 16 rows. Strokes
// one pixel apart (the bars of ㅐ and ㅔ) run together: that is how this bold looks.
void BoldGlyph(int rowBytes) {
    for (int i = 0; i < 16 * rowBytes; ++i) {
        GlyphBuffer[i] = static_cast<unsigned char>(GlyphBuffer[i] | (GlyphBuffer[i] << 1));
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
