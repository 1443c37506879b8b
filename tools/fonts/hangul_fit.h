// Derives the letter glyphs of hangul.fnt from Unifont's precomposed syllables.
#pragma once

#include "tools/fonts/hangul_model.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hangul {

// Unifont's glyph of every syllable, in syllable order.
using Targets = std::vector<Bitmap>;

// The 11,520 bytes of hangul.fnt.
std::array<std::uint8_t, FILE_SIZE> FitFont(const Targets& targets);

} // namespace hangul
