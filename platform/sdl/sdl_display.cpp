// The desktop display: the emulated DirectDraw on the window. Each flipped frame is converted
// through the palette at once and presented at its retrace, which the game waits for on the
// steady clock. Two present paths: a renderer on a real GPU, or, where only software would
// render, the window's own surface with no renderer at all.
#include "platform/sdl/sdl_display.h"
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/measure.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"
#include "platform/sdl/sdl_ending.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_full_screen.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/sdl/sdl_pixel_layout.h"
#include "platform/sdl/sdl_present_choice.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/sdl_surface_present.h"
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

struct SdlScreen {
    bool open = false;
    PresentPath path = PresentPath::Renderer;
    SdlRendererOwner renderer;
    SdlTextureOwner texture;
    SdlFormatOwner format;
    std::array<std::uint32_t, 256> pixels{};
    // Whether the frame flipped last is converted, ready to be presented.
    bool uploaded = false;
    // Whether a frame has been shown since the screen opened.
    bool shown = false;
};

SdlScreen Screen;

// The texture takes the window's own pixel format where the renderer offers it, so that
// nothing converts the pixels again on their way to the window; else its first 32-bit one.
Uint32 TextureFormat(SDL_Renderer* renderer, SDL_Window* window) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        SdlReportError("asking the renderer for its texture formats");
        return SDL_PIXELFORMAT_ARGB8888;
    }
    Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    Uint32 first = SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 format = info.texture_formats[i];
        if (SDL_BITSPERPIXEL(format) != 32 || SDL_ISPIXELFORMAT_FOURCC(format) ||
            !SDL_ISPIXELFORMAT_PACKED(format)) {
            continue;
        }
        if (format == windowFormat) {
            return format;
        }
        first = first == SDL_PIXELFORMAT_UNKNOWN ? format : first;
    }
    return first == SDL_PIXELFORMAT_UNKNOWN ? Uint32{SDL_PIXELFORMAT_ARGB8888} : first;
}

void GoFullScreen(SDL_Window* window) {
    if (SdlEnterFullScreen(window)) {
        SdlHoldPointer(window, true);
    }
}

bool OpenRendererScreen(SDL_Window* window, SdlRendererOwner renderer) {
    SdlScreen screen;
    screen.path = PresentPath::Renderer;
    screen.renderer = std::move(renderer);
    Uint32 format = TextureFormat(screen.renderer.get(), window);
    screen.texture.reset(SDL_CreateTexture(
        screen.renderer.get(), format, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT));
    screen.format.reset(SDL_AllocFormat(format));
    if (screen.texture == nullptr || screen.format == nullptr) {
        SdlReportError("creating the screen texture");
        return false;
    }
    SDL_RendererInfo info;
    std::string name = "renderer ";
    name += SDL_GetRendererInfo(screen.renderer.get(), &info) == 0 ? info.name : "unknown";
    MeasurePresentPath(name.c_str());
    SdlStartMeasuring(screen.renderer.get());
    screen.open = true;
    Screen = std::move(screen);
    return true;
}

bool OpenScreen() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return false;
    }
    if (Screen.open) {
        return true;
    }
    // The renderer comes before full screen: it may make the window anew, which would lose
    // that state.
    SdlRendererOwner renderer;
    if (ChoosePresentPath() == PresentPath::Renderer) {
        renderer = CreateRenderer(window, false);
    }
    GoFullScreen(window);
    if (renderer != nullptr) {
        return OpenRendererScreen(window, std::move(renderer));
    }
    if (!SurfaceScreenOpen(window)) {
        // A window without a surface of its own may still take a renderer, of any kind.
        renderer = CreateRenderer(window, true);
        if (renderer == nullptr) {
            return false;
        }
        GoFullScreen(window);
        return OpenRendererScreen(window, std::move(renderer));
    }
    MeasurePresentPath("surface");
    SdlStartMeasuring(nullptr);
    Screen = SdlScreen{};
    Screen.path = PresentPath::Surface;
    Screen.open = true;
    return true;
}

// The texture goes before its renderer, which would take it along. Without the X server
// they are let go, since freeing them would talk to it.
void CloseScreen() {
    SurfaceScreenClose();
    if (SdlDisplayLost()) {
        (void)Screen.texture.release();
        (void)Screen.format.release();
        (void)Screen.renderer.release();
    }
    Screen.texture.reset();
    Screen.format.reset();
    Screen.renderer.reset();
    Screen = SdlScreen{};
}

// Converts the new front buffer through the palette into the texture.
void UploadFrame(const EmulatedFrame& frame) {
    if (frame.paletteChanged) {
        RebuildPixelTable(frame.palette, SdlPixelLayout(Screen.format.get()), Screen.pixels.data());
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(Screen.texture.get(), nullptr, &pixels, &pitch) != 0) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "locking the screen texture");
        return;
    }
    ConvertIndexedFrame(frame.indices, frame.pitch, Screen.pixels.data(), pixels, pitch,
                        SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_UnlockTexture(Screen.texture.get());
    Screen.uploaded = true;
}

void Present();

// The first frame is shown at once rather than at its retrace: the screen shows nothing
// before it, so the game is on screen a period sooner and nothing else changes.
void FrameFlipped(const EmulatedFrame& frame) {
    Screen.uploaded = false;
    if (!Screen.open || EmulatedWindowDestroyed() || SdlDisplayLost()) {
        return;
    }
    if (Screen.path == PresentPath::Surface) {
        SurfaceScreenFrame(frame);
        Screen.uploaded = true;
    } else if (Screen.texture != nullptr) {
        UploadFrame(frame);
    }
    if (Screen.uploaded && !Screen.shown) {
        Present();
    }
}

// The picture drawn where it fits and the bars beside it filled, which is less than clearing
// the whole window; the bars are filled every frame, since a swap may bring back any older
// buffer.
void PresentThroughRenderer() {
    SDL_Renderer* renderer = Screen.renderer.get();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        width = SCREEN_WIDTH;
        height = SCREEN_HEIGHT;
    }
    ScreenPlace place = PlacePicture(width, height);
    SDL_Rect bars[2];
    int count = 0;
    if (place.x > 0) {
        bars[count++] = {0, 0, place.x, height};
        bars[count++] = {place.x + place.width, 0, width - place.x - place.width, height};
    } else if (place.y > 0) {
        bars[count++] = {0, 0, width, place.y};
        bars[count++] = {0, place.y + place.height, width, height - place.y - place.height};
    }
    SDL_Rect picture = {place.x, place.y, place.width, place.height};
    bool drawn = SDL_RenderCopy(renderer, Screen.texture.get(), nullptr, &picture) == 0;
    if (count > 0) {
        drawn = SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 &&
                SDL_RenderFillRects(renderer, bars, count) == 0 && drawn;
    }
    if (!drawn) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "drawing the screen texture");
    }
    SDL_RenderPresent(renderer);
}

void Present() {
    Screen.uploaded = false;
    Screen.shown = true;
    if (Screen.path == PresentPath::Surface) {
        SurfaceScreenPresent();
    } else {
        PresentThroughRenderer();
    }
    SdlPresented();
    MeasurePresented();
}

void Retrace(bool flipped, int) {
    if (flipped && Screen.uploaded) {
        Present();
    }
}

const EmulatedBackend Backend{EmulatedIsGameWindow,
                              EmulatedWindowDestroyed,
                              OpenScreen,
                              CloseScreen,
                              FrameFlipped,
                              Retrace,
                              SdlNow,
                              SdlWaitUntil};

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

namespace {

// Where the picture lies in the window, in the window's points (which mouse events use).
ScreenPlace PlaceInWindow() {
    SDL_Window* window = SdlWindow();
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
    if (Screen.open && window != nullptr) {
        SDL_GetWindowSize(window, &width, &height);
    }
    return PlacePicture(width, height);
}

} // namespace

void SdlScreenPoint(int* x, int* y) {
    PointOnScreen(PlaceInWindow(), x, y);
}

void SdlWindowPoint(int screenX, int screenY, int* x, int* y) {
    PointInArea(PlaceInWindow(), screenX, screenY, x, y);
}
