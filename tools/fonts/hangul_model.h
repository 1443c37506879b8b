// The game's composition of a syllable from letter glyphs, as the font tool and the font
// tests see it: which three glyphs of hangul.fnt make up each of the 11,172 syllables.
#pragma once

#include "tools/fonts/unifont_hex.h"

#include <array>
#include <cstdint>

namespace hangul {

// Glyph numbers in file order: the 160 initial glyphs, the 88 medial glyphs, the 112 finals.
constexpr int INITIAL_BASE = 0;
constexpr int MEDIAL_BASE = 8 * 20;
constexpr int FINAL_BASE = MEDIAL_BASE + 4 * 22;
constexpr int GLYPHS = FINAL_BASE + 4 * 28;
constexpr int FILE_SIZE = GLYPHS * 32;

// The game's set tables, by medial number and by initial number.
constexpr int InitialSetNoFinal[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                       3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr int InitialSetWithFinal[22] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                         7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr int FinalSetByMedial[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0,
                                      2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
constexpr int MedialSetNoFinal[20] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
constexpr int MedialSetWithFinal[20] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};

// The glyphs a syllable is made of; parts[2] is -1 without a final.
struct Parts {
    std::array<int, 3> glyph;
};

inline Parts PartsOf(int syllable) {
    unifont::Letters l = unifont::LettersOf(syllable);
    bool withFinal = l.final != 0;
    int initialSet = withFinal ? InitialSetWithFinal[l.medial] : InitialSetNoFinal[l.medial];
    int medialSet = withFinal ? MedialSetWithFinal[l.initial] : MedialSetNoFinal[l.initial];
    Parts p;
    p.glyph[0] = INITIAL_BASE + initialSet * 20 + l.initial;
    p.glyph[1] = MEDIAL_BASE + medialSet * 22 + l.medial;
    p.glyph[2] = withFinal ? FINAL_BASE + FinalSetByMedial[l.medial] * 28 + l.final : -1;
    return p;
}

using Bitmap = std::array<std::uint16_t, 16>;

// The syllable as the game composes it from a font file's bytes.
inline Bitmap Compose(const std::uint8_t* file, int syllable) {
    Bitmap b{};
    for (int g : PartsOf(syllable).glyph) {
        if (g < 0) {
            continue;
        }
        for (int r = 0; r < 16; ++r) {
            b[std::size_t(r)] |=
                std::uint16_t(file[g * 32 + 2 * r] << 8 | file[g * 32 + 2 * r + 1]);
        }
    }
    return b;
}

inline int WrongPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int r = 0; r < 16; ++r) {
        n += __builtin_popcount(unsigned(a[std::size_t(r)] ^ b[std::size_t(r)]));
    }
    return n;
}

} // namespace hangul
