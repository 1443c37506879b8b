// The one palette table gives, for every 32-bit format a texture or a window's surface may
// have, the pixels SDL_MapRGB gives.
#include "platform/sdl/sdl_pixel_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelLayoutTest, TableIsSdlsMapping) {
    // SDL_MapRGB yields opaque pixels, so formats with alpha need those bits set; RGB888, BGR888
    // and RGBX8888 have none. The last format has ten bits per colour, not eight.
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
                              SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_ARGB2101010};
    unsigned char palette[768];
    for (int i = 0; i < 768; ++i) {
        // The cast wraps modulo 256. Entry 1 is bytes 3 to 5: 112, 149, 186. Within an entry the
        // channels stay 37 apart, so swapped ones give a wrong pixel.
        palette[i] = static_cast<unsigned char>(i * 37 + i / 3);
    }
    for (Uint32 f : formats) {
        SDL_PixelFormat* format = SDL_AllocFormat(f);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(f);
        std::uint32_t table[256];
        RebuildPixelTable(palette, SdlPixelLayout(format), table);
        for (int i = 0; i < 256; ++i) {
            // Stops at the first wrong entry, naming format and index.
            ASSERT_EQ(table[i],
                      SDL_MapRGB(format, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]))
                << SDL_GetPixelFormatName(f) << " entry " << i;
        }
        SDL_FreeFormat(format);
    }
}

} // namespace
