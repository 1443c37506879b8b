// The two bitmap fonts and the composition of Korean syllables from letter shapes.
//
// A 16 x 16 glyph is 32 bytes, two per row (columns 0-7, then 8-15); an 8 x 16 glyph is 16
// bytes, one per row. In every byte bit 7 is the leftmost column and a set bit is ink.
#pragma once

// The Korean font: letter shapes in variant sets, glyph 0 of every set is "no letter".
struct HangulFontStores {
    unsigned char initials[8][20][32];
    unsigned char medials[4][22][32];
    unsigned char finals[4][28][32];
};
extern HangulFontStores HangulFont;

// The 8 x 16 font of the 128 single-byte characters.
extern unsigned char EnglishFont[128][16];

// The glyph of the character being drawn: 16 x 16 in all 32 bytes, or 8 x 16 in bytes 0-15.
extern unsigned char GlyphBuffer[32];

// Johab field value (5 bits) to letter number; 0 for the fill code and unassigned values.
extern const unsigned char InitialCodeToGlyph[32];
extern const unsigned char MedialCodeToGlyph[32];
extern const unsigned char FinalCodeToGlyph[32];
// By medial number: the set of the initial (without, with a final) and of the final.
extern const unsigned char InitialSetNoFinal[24];
extern const unsigned char InitialSetWithFinal[24];
extern const unsigned char FinalSetByMedial[24];
// By initial number: the set of the medial (without, with a final).
extern const unsigned char MedialSetNoFinal[20];
extern const unsigned char MedialSetWithFinal[20];

void LoadFonts();
// Blanks both fonts and the glyph buffer, as they are before LoadFonts.
void FontReset();
// code points at the two bytes of a Korean character, first byte high.
void ComposeHangulGlyph(const unsigned char* code);
// character points at one byte below 128.
void EnglishGlyph(const unsigned char* character);
void OrGlyphRows(unsigned char* destination, const unsigned char* source, int count);
