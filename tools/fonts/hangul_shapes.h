// What the font tool knows of Unifont's letter shapes before it fits the glyphs: the whole
// shapes of initial set 7, the pixels a glyph must leave alone, and strokes that would run
// side by side.
#pragma once

#include "tools/fonts/hangul_fit.h"

#include <array>
#include <vector>

namespace hangul {

inline bool Ink(const Bitmap& b, int pixel) {
    return (b[std::size_t(pixel / 16)] >> (15 - pixel % 16)) & 1;
}
inline void SetInk(Bitmap& b, int pixel) {
    b[std::size_t(pixel / 16)] |= std::uint16_t(0x8000u >> (pixel % 16));
}

inline int Syllable(int initial, int medial, int final) {
    return (initial - 1) * 588 + (medial - 1) * 28 + final;
}

// Initial set 7 by letter: one whole shape each, never a blend of two.
std::array<Bitmap, 20> Set7Shapes(const Targets& targets);

// Pixels each glyph must stay off (one bitmap per glyph of the file).
std::vector<Bitmap> CompoundVowelLimits(const Targets& targets);

// Adds to `forbidden` the pixels by which a vowel or final glyph of `file` lays a stroke one
// pixel beside a stroke of a letter before it in some syllable, where Unifont has no such pair;
// true when it found any.
bool ForbidDoubledStrokes(const std::uint8_t* file, const Targets& targets,
                          std::vector<Bitmap>& forbidden);

} // namespace hangul
