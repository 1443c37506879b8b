/*
 * Builds a 16 x 16 Hangul glyph in GlyphBuffer from the three 5-bit letter fields of a two-byte
 * Johab code. The code tables turn each field into a letter number, 0 meaning no letter. The set
 * tables then pick which drawn variant of each letter to use, since its shape depends on its
 * neighbours in the syllable. The chosen shapes are laid over each other, the initial first
 * because it overwrites the buffer.
 */
#include "text/font.h"

// Johab field value to letter number (0: fill code or unassigned).
const unsigned char InitialCodeToGlyph[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0,
                                              0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
const unsigned char MedialCodeToGlyph[32] = {0,  0,  0, 1,  2,  3,  4,  5,  0,  0,  6,
                                             7,  8,  9, 10, 11, 0,  0,  12, 13, 14, 15,
                                             16, 17, 0, 0,  18, 19, 20, 21, 0,  0};
const unsigned char FinalCodeToGlyph[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                            10, 11, 12, 13, 14, 15, 16, 0,  17, 18, 19,
                                            20, 21, 22, 23, 24, 25, 26, 27, 0,  0};

// By medial number 0-21 (22 and 23 are never reached).
const unsigned char InitialSetNoFinal[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3,
                                             3, 1, 2, 4, 4, 4, 2, 1, 3, 0, 0, 0};
const unsigned char InitialSetWithFinal[24] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7,
                                               7, 6, 6, 7, 7, 7, 6, 6, 7, 5, 0, 0};
const unsigned char FinalSetByMedial[24] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2,
                                            1, 3, 3, 1, 2, 1, 3, 3, 1, 1, 0, 0};

// By initial number 0-19: ㄱ and ㅋ leave the vowel less room than the other initials.
const unsigned char MedialSetNoFinal[20] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                            1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
const unsigned char MedialSetWithFinal[20] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3,
                                              3, 3, 3, 3, 3, 3, 2, 3, 3, 3};

// Masking keeps each field in 0-31, so two arbitrary bytes stay within the code tables. 0x8861 has
// fields 2, 3, 1 and gives initial 1, medial 1, final 0, with initial set 0 and medial set 0.
// 0x8862 adds final 1, which switches to initial set 5 and medial set 2.
void ComposeHangulGlyph(const unsigned char* code) {
    unsigned int value = (static_cast<unsigned int>(code[0]) << 8) | code[1];
    int initial = InitialCodeToGlyph[(value >> 10) & 0x1F];
    int medial = MedialCodeToGlyph[(value >> 5) & 0x1F];
    int final = FinalCodeToGlyph[value & 0x1F];

    int finalSet = FinalSetByMedial[medial];
    int medialSet = final == 0 ? MedialSetNoFinal[initial] : MedialSetWithFinal[initial];
    int initialSet = final == 0 ? InitialSetNoFinal[medial] : InitialSetWithFinal[medial];

    // Assigns instead of ORing, so earlier ink is replaced even without an initial. It must run
    // before the two OR steps.
    for (int i = 0; i < 32; ++i) {
        GlyphBuffer[i] = initial == 0 ? 0 : HangulFont.initials[initialSet][initial][i];
    }
    if (medial != 0) {
        OrGlyphRows(GlyphBuffer, HangulFont.medials[medialSet][medial], 32);
    }
    if (final != 0) {
        OrGlyphRows(GlyphBuffer, HangulFont.finals[finalSet][final], 32);
    }
}
