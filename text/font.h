// The two bitmap fonts and the composition of Korean syllables from letter shapes.
#pragma once

void LoadFonts();
