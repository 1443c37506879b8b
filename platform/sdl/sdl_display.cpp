// The desktop display: the emulated DirectDraw on an SDL renderer. Each flipped frame is
// converted through the palette into a streaming texture at once, and presented at its
// retrace, which the game waits for on the steady clock.
#include "platform/sdl/sdl_display.h"
#include "platform/emulated/emulated.h"
#include "platform/sdl/sdl_ending.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/sdl/sdl_palette_convert.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/sdl_window.h"

#include <array>

namespace {

struct SdlScreen {
    SdlRendererOwner renderer;
    SdlTextureOwner texture;
    SdlFormatOwner format;
    std::array<std::uint32_t, 256> pixels{};
    // Whether the texture holds the frame flipped last, ready to be presented.
    bool uploaded = false;
};

SdlScreen Screen;

// A renderer that can wait for the monitor's retrace keeps the picture tear-free; the
// pacing of the flips does not depend on it.
SdlRendererOwner CreateRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SdlRendererOwner renderer{
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)};
    if (renderer == nullptr) {
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    return renderer;
}

// The texture takes the renderer's first 32-bit format, so the conversion writes pixels the
// renderer uses as they are.
Uint32 TextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        SdlReportError("asking the renderer for its texture formats");
        return SDL_PIXELFORMAT_ARGB8888;
    }
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 format = info.texture_formats[i];
        if (SDL_BITSPERPIXEL(format) == 32 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
            SDL_ISPIXELFORMAT_PACKED(format)) {
            return format;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

void GoFullScreen(SDL_Window* window) {
    SdlCoverDisplay(window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SdlReportError("switching to full screen");
    } else {
        SDL_SetWindowGrab(window, SDL_TRUE);
    }
}

bool OpenScreen() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return false;
    }
    if (Screen.renderer != nullptr) {
        return true;
    }
    // The renderer comes first: it may make the window anew, which would lose its state.
    SdlScreen screen;
    screen.renderer = CreateRenderer(window);
    if (screen.renderer == nullptr) {
        SdlReportError("creating the renderer");
        return false;
    }
    GoFullScreen(window);
    if (SDL_RenderSetLogicalSize(screen.renderer.get(), EMULATED_WIDTH, EMULATED_HEIGHT) != 0) {
        SdlReportError("scaling the screen to the window");
    }
    Uint32 format = TextureFormat(screen.renderer.get());
    screen.texture.reset(SDL_CreateTexture(screen.renderer.get(), format,
                                           SDL_TEXTUREACCESS_STREAMING, EMULATED_WIDTH,
                                           EMULATED_HEIGHT));
    screen.format.reset(SDL_AllocFormat(format));
    if (screen.texture == nullptr || screen.format == nullptr) {
        SdlReportError("creating the screen texture");
        return false;
    }
    if (SDL_SetRenderDrawColor(screen.renderer.get(), 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(screen.renderer.get()) != 0) {
        SdlReportError("clearing the screen");
    }
    SDL_RenderPresent(screen.renderer.get());
    SdlStartMeasuring(screen.renderer.get());
    Screen = std::move(screen);
    return true;
}

// The texture goes before its renderer, which would take it along. Without the X server
// they are let go, since freeing them would talk to it.
void CloseScreen() {
    if (SdlDisplayLost()) {
        (void)Screen.texture.release();
        (void)Screen.format.release();
        (void)Screen.renderer.release();
    }
    Screen.texture.reset();
    Screen.format.reset();
    Screen.renderer.reset();
    Screen.uploaded = false;
}

// The palette as the monitor shows it, in the texture's own pixel format.
void RebuildPixelTable(const unsigned char* palette) {
    for (std::size_t i = 0; i < 256; ++i) {
        Screen.pixels[i] =
            SDL_MapRGB(Screen.format.get(), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    }
}

// Converts the new front buffer through the palette into the texture.
void FrameFlipped(const EmulatedFrame& frame) {
    Screen.uploaded = false;
    if (Screen.texture == nullptr || SdlWindowDestroyed() || SdlDisplayLost()) {
        return;
    }
    if (frame.paletteChanged) {
        RebuildPixelTable(frame.palette);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(Screen.texture.get(), nullptr, &pixels, &pitch) != 0) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "locking the screen texture");
        return;
    }
    ConvertIndexedFrame(frame.indices, frame.pitch, Screen.pixels.data(), pixels, pitch,
                        EMULATED_WIDTH, EMULATED_HEIGHT);
    SDL_UnlockTexture(Screen.texture.get());
    Screen.uploaded = true;
}

void Retrace(bool flipped, int) {
    if (!flipped || !Screen.uploaded) {
        return;
    }
    Screen.uploaded = false;
    SDL_Renderer* renderer = Screen.renderer.get();
    if (SDL_RenderClear(renderer) != 0 ||
        SDL_RenderCopy(renderer, Screen.texture.get(), nullptr, nullptr) != 0) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "drawing the screen texture");
    }
    SDL_RenderPresent(renderer);
    SdlPresented();
}

const EmulatedBackend Backend = {
    .isGameWindow = SdlIsGameWindow,
    .windowDestroyed = SdlWindowDestroyed,
    .openScreen = OpenScreen,
    .closeScreen = CloseScreen,
    .frameFlipped = FrameFlipped,
    .retrace = Retrace,
    .now = SdlNow,
    .waitUntil = SdlWaitUntil,
};

} // namespace

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    if (SdlNoDisplay()) {
        if (object != nullptr) {
            *object = nullptr;
        }
        return DDERR_GENERIC;
    }
    return EmulatedDirectDrawCreate(Backend, driver, object, outer);
}

void SdlDestroyScreen() {
    CloseScreen();
}
