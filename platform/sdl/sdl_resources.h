// Owners of SDL's resources: each frees its object with SDL's own call when it goes.
#pragma once

#include <SDL.h>

#include <memory>

template <auto Free> struct SdlFree {
    template <typename T> void operator()(T* object) const { Free(object); }
};

using SdlWindowOwner = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using SdlRendererOwner = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using SdlTextureOwner = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using SdlFormatOwner = std::unique_ptr<SDL_PixelFormat, SdlFree<SDL_FreeFormat>>;
using SdlSurfaceOwner = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
