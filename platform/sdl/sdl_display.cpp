// The desktop display: an emulated 640 x 480 x 8 mode on an SDL renderer. The flip chain is
// two 8-bit buffers; every Flip converts the new front buffer through the palette into a
// streaming texture and presents it at the next 60 Hz retrace.
#include "platform/ddraw.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_palette_convert.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

class SdlPalette final : public IDirectDrawPalette {
public:
    ULONG Release() override {
        alive = false;
        return 0;
    }
    bool alive = true;
    std::array<PALETTEENTRY, 256> entries{};
};

class SdlSurface final : public IDirectDrawSurface {
public:
    explicit SdlSurface(bool isPrimary) : primary(isPrimary) {}
    ULONG Release() override;
    HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT Unlock(LPVOID rect) override;

    const bool primary;
    bool alive = false;
    bool locked = false;
};

class SdlDirectDraw final : public IDirectDraw {
public:
    ULONG Release() override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;

    bool alive = false;
    bool exclusive = false;
};

struct SdlDisplayState {
    SdlDirectDraw object;
    SdlSurface primary{true};
    SdlSurface back{false};
    std::vector<std::unique_ptr<SdlPalette>> palettes;
    SdlPalette* palette = nullptr;
    std::vector<unsigned char> buffers[2];
    int front = 0;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_PixelFormat* format = nullptr;
    std::array<std::uint32_t, 256> pixels{};
    bool paletteChanged = true;
};

SdlDisplayState Display;

unsigned char* Buffer(bool primary) {
    std::vector<unsigned char>& buffer =
        Display.buffers[primary ? Display.front : 1 - Display.front];
    return buffer.empty() ? nullptr : buffer.data();
}

void DestroyScreen() {
    if (Display.texture != nullptr) {
        SDL_DestroyTexture(Display.texture);
        Display.texture = nullptr;
    }
    if (Display.renderer != nullptr) {
        SDL_DestroyRenderer(Display.renderer);
        Display.renderer = nullptr;
    }
    if (Display.format != nullptr) {
        SDL_FreeFormat(Display.format);
        Display.format = nullptr;
    }
}

// A renderer that can wait for the monitor's retrace keeps the picture tear-free; the
// pacing of the flips does not depend on it.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

// The texture takes the renderer's first 32-bit format, so the conversion writes pixels the
// renderer uses as they are.
Uint32 TextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            Uint32 format = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(format) == 32 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
                SDL_ISPIXELFORMAT_PACKED(format)) {
                return format;
            }
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

bool CreateScreen() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return false;
    }
    if (Display.renderer != nullptr) {
        return true;
    }
    // The renderer comes first: it may make the window anew, which would lose its state.
    Display.renderer = CreateRenderer(window);
    if (Display.renderer == nullptr) {
        SdlReportError("creating the renderer");
        return false;
    }
    SdlCoverDisplay(window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SdlReportError("switching to full screen");
    } else {
        SDL_SetWindowGrab(window, SDL_TRUE);
    }
    SDL_RenderSetLogicalSize(Display.renderer, WIDTH, HEIGHT);
    Uint32 format = TextureFormat(Display.renderer);
    Display.texture =
        SDL_CreateTexture(Display.renderer, format, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
    Display.format = SDL_AllocFormat(format);
    if (Display.texture == nullptr || Display.format == nullptr) {
        SdlReportError("creating the screen texture");
        DestroyScreen();
        return false;
    }
    SDL_SetRenderDrawColor(Display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Display.renderer);
    SDL_RenderPresent(Display.renderer);
    SdlStartRetraces(Display.renderer);
    Display.paletteChanged = true;
    return true;
}

// The palette as the monitor shows it: entries 0 and 255 are the system's black and white
// unless the palette was made with all 256 entries its own; until one is set, all black but
// the white last entry.
void RebuildPixelTable() {
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY e{};
        if (Display.palette != nullptr) {
            e = Display.palette->entries[std::size_t(i)];
        } else if (i == 255) {
            e = {255, 255, 255, 0};
        }
        Display.pixels[std::size_t(i)] = SDL_MapRGB(Display.format, e.peRed, e.peGreen, e.peBlue);
    }
    Display.paletteChanged = false;
}

// Converts the new front buffer through the palette into the texture.
bool Upload() {
    if (Display.paletteChanged) {
        RebuildPixelTable();
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(Display.texture, nullptr, &pixels, &pitch) != 0) {
        static bool reported = false;
        if (!reported) {
            SdlReportError("locking the screen texture");
            reported = true;
        }
        return false;
    }
    ConvertIndexedFrame(Buffer(true), WIDTH, Display.pixels.data(), pixels, pitch, WIDTH, HEIGHT);
    SDL_UnlockTexture(Display.texture);
    return true;
}

// The retrace paces the game even in a frame whose picture could not be shown.
void Show() {
    if (Display.texture == nullptr || SdlWindowDestroyed()) {
        return;
    }
    bool uploaded = Upload();
    SdlWaitForRetrace();
    if (uploaded) {
        SDL_RenderClear(Display.renderer);
        SDL_RenderCopy(Display.renderer, Display.texture, nullptr, nullptr);
        SDL_RenderPresent(Display.renderer);
        SdlPresented();
    }
}

void ReleaseSurfaces() {
    Display.primary.alive = Display.back.alive = false;
    Display.primary.locked = Display.back.locked = false;
    Display.palette = nullptr;
    Display.paletteChanged = true;
}

ULONG SdlSurface::Release() {
    if (primary && alive) {
        ReleaseSurfaces();
    }
    alive = false;
    return 0;
}

HRESULT SdlSurface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD) {
    if (!alive || !primary || (targetOverride != nullptr && targetOverride != &Display.back)) {
        return DDERR_NOTFLIPPABLE;
    }
    if (Display.primary.locked || Display.back.locked) {
        return DDERR_SURFACEBUSY;
    }
    Display.front = 1 - Display.front;
    Show();
    return DD_OK;
}

HRESULT SdlSurface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) {
    if (attached == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *attached = nullptr;
    if (!alive || !primary || caps == nullptr || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    *attached = &Display.back;
    return DD_OK;
}

HRESULT SdlSurface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD, HANDLE) {
    if (!alive) {
        return DDERR_SURFACELOST;
    }
    if (rect != nullptr || desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    if (locked) {
        return DDERR_SURFACEBUSY;
    }
    locked = true;
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE;
    desc->dwWidth = WIDTH;
    desc->dwHeight = HEIGHT;
    desc->lPitch = WIDTH;
    desc->lpSurface = Buffer(primary);
    desc->ddsCaps.dwCaps =
        (primary ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER : DDSCAPS_BACKBUFFER) |
        DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    return DD_OK;
}

HRESULT SdlSurface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    if (!alive) {
        return DDERR_SURFACELOST;
    }
    auto* chosen = static_cast<SdlPalette*>(palette);
    if (chosen != nullptr && !chosen->alive) {
        return DDERR_INVALIDOBJECT;
    }
    if (primary) {
        Display.palette = chosen;
        Display.paletteChanged = true;
    }
    return DD_OK;
}

HRESULT SdlSurface::Unlock(LPVOID) {
    if (!alive) {
        return DDERR_SURFACELOST;
    }
    if (!locked) {
        return DDERR_NOTLOCKED;
    }
    locked = false;
    return DD_OK;
}

ULONG SdlDirectDraw::Release() {
    if (!alive) {
        return 0;
    }
    ReleaseSurfaces();
    for (auto& palette : Display.palettes) {
        palette->alive = false;
    }
    DestroyScreen();
    alive = false;
    exclusive = false;
    return 0;
}

HRESULT SdlDirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                     LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
    if (palette == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *palette = nullptr;
    if (!alive || entries == nullptr || outer != nullptr || (flags & DDPCAPS_8BIT) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    auto made = std::make_unique<SdlPalette>();
    std::copy_n(entries, 256, made->entries.begin());
    if ((flags & DDPCAPS_ALLOW256) == 0) {
        made->entries[0] = {0, 0, 0, 0};
        made->entries[255] = {255, 255, 255, 0};
    }
    *palette = made.get();
    Display.palettes.push_back(std::move(made));
    return DD_OK;
}

HRESULT SdlDirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                     IUnknown* outer) {
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    DWORD wanted = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (!alive || desc == nullptr || outer != nullptr || desc->dwSize != sizeof(DDSURFACEDESC) ||
        (desc->dwFlags & DDSD_CAPS) == 0 || (desc->ddsCaps.dwCaps & wanted) != wanted ||
        (desc->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc->dwBackBufferCount != 1 ||
        Display.primary.alive) {
        return DDERR_INVALIDPARAMS;
    }
    if (!exclusive) {
        return DDERR_NOEXCLUSIVEMODE;
    }
    if (Display.renderer == nullptr) {
        return DDERR_INVALIDMODE;
    }
    for (auto& buffer : Display.buffers) {
        buffer.assign(std::size_t(WIDTH) * HEIGHT, 0);
    }
    Display.front = 0;
    Display.primary.alive = Display.back.alive = true;
    Display.palette = nullptr;
    Display.paletteChanged = true;
    *surface = &Display.primary;
    return DD_OK;
}

HRESULT SdlDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    if (!alive) {
        return DDERR_INVALIDOBJECT;
    }
    bool wantsExclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    if (wantsExclusive &&
        (window == nullptr || SdlWindow() == nullptr || (flags & DDSCL_FULLSCREEN) == 0)) {
        return DDERR_INVALIDPARAMS;
    }
    exclusive = wantsExclusive;
    return DD_OK;
}

HRESULT SdlDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    if (!alive) {
        return DDERR_INVALIDOBJECT;
    }
    if (!exclusive) {
        return DDERR_NOEXCLUSIVEMODE;
    }
    if (width != WIDTH || height != HEIGHT || bitsPerPixel != 8) {
        return DDERR_INVALIDMODE;
    }
    return CreateScreen() ? DD_OK : DDERR_GENERIC;
}

} // namespace

// A window manager makes a full-screen window cover the screen; without one (a bare X
// server) nothing would, so the window is moved and sized to the screen beforehand.
void SdlCoverDisplay(SDL_Window* window) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
}

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    if (object == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    if (driver != nullptr || outer != nullptr || Display.object.alive) {
        return DDERR_INVALIDPARAMS;
    }
    if (SdlWindow() == nullptr) {
        return DDERR_GENERIC;
    }
    Display.object.alive = true;
    Display.object.exclusive = false;
    *object = &Display.object;
    return DD_OK;
}
