// Builds english.fnt from Unifont's 8 x 16 glyphs.
#pragma once

#include "tools/fonts/unifont_hex.h"

#include <array>
#include <cstdint>

// The 2,048 bytes of english.fnt; the number of characters left blank through *missing.
std::array<std::uint8_t, 2048> MakeEnglishFont(const unifont::Font& font, int* missing);
