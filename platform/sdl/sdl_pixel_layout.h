// The layout of an SDL pixel format for the one palette conversion (platform/palette_convert.h):
// the same pixels SDL_MapRGB makes for a 32-bit format.
#pragma once

#include "platform/palette_convert.h"

#include <SDL.h>

inline PixelLayout SdlPixelLayout(const SDL_PixelFormat* format) {
    return PixelLayout{format->Rshift, format->Gshift, format->Bshift, format->Rloss,
                       format->Gloss,  format->Bloss,  format->Amask};
}
