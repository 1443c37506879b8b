// The in-memory display: an emulated 640 x 480 x 8 mode whose flip chain, palette and
// presented frames a test can look at, with a retrace that advances the clock.
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

struct FlagName {
    DWORD bit;
    const char* name;
};

std::string Flags(DWORD flags, std::initializer_list<FlagName> names) {
    std::string text;
    for (const FlagName& n : names) {
        if ((flags & n.bit) != 0) {
            text += (text.empty() ? "" : "|") + std::string(n.name);
            flags &= ~n.bit;
        }
    }
    if (flags != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%X", static_cast<unsigned>(flags));
        text += (text.empty() ? "" : "|") + std::string(rest);
    }
    return text.empty() ? "0" : text;
}

std::string CooperativeFlags(DWORD flags) {
    return Flags(flags, {{DDSCL_FULLSCREEN, "DDSCL_FULLSCREEN"},
                         {DDSCL_ALLOWREBOOT, "DDSCL_ALLOWREBOOT"},
                         {DDSCL_NOWINDOWCHANGES, "DDSCL_NOWINDOWCHANGES"},
                         {DDSCL_NORMAL, "DDSCL_NORMAL"},
                         {DDSCL_EXCLUSIVE, "DDSCL_EXCLUSIVE"}});
}

std::string DescriptionFlags(DWORD flags) {
    return Flags(flags, {{DDSD_CAPS, "DDSD_CAPS"},
                         {DDSD_HEIGHT, "DDSD_HEIGHT"},
                         {DDSD_WIDTH, "DDSD_WIDTH"},
                         {DDSD_PITCH, "DDSD_PITCH"},
                         {DDSD_BACKBUFFERCOUNT, "DDSD_BACKBUFFERCOUNT"},
                         {DDSD_LPSURFACE, "DDSD_LPSURFACE"},
                         {DDSD_PIXELFORMAT, "DDSD_PIXELFORMAT"}});
}

std::string CapsFlags(DWORD flags) {
    return Flags(flags, {{DDSCAPS_BACKBUFFER, "DDSCAPS_BACKBUFFER"},
                         {DDSCAPS_COMPLEX, "DDSCAPS_COMPLEX"},
                         {DDSCAPS_FLIP, "DDSCAPS_FLIP"},
                         {DDSCAPS_FRONTBUFFER, "DDSCAPS_FRONTBUFFER"},
                         {DDSCAPS_OFFSCREENPLAIN, "DDSCAPS_OFFSCREENPLAIN"},
                         {DDSCAPS_PALETTE, "DDSCAPS_PALETTE"},
                         {DDSCAPS_PRIMARYSURFACE, "DDSCAPS_PRIMARYSURFACE"},
                         {DDSCAPS_SYSTEMMEMORY, "DDSCAPS_SYSTEMMEMORY"},
                         {DDSCAPS_VIDEOMEMORY, "DDSCAPS_VIDEOMEMORY"}});
}

std::string LockFlags(DWORD flags) {
    return Flags(flags, {{DDLOCK_WAIT, "DDLOCK_WAIT"}});
}

std::string PaletteFlags(DWORD flags) {
    return Flags(flags, {{DDPCAPS_4BIT, "DDPCAPS_4BIT"},
                         {DDPCAPS_8BITENTRIES, "DDPCAPS_8BITENTRIES"},
                         {DDPCAPS_8BIT, "DDPCAPS_8BIT"},
                         {DDPCAPS_ALLOW256, "DDPCAPS_ALLOW256"}});
}

std::string Pointer(const void* p) {
    return p == nullptr ? "null" : "set";
}

// "sizeof" when the description holds its size and nothing else, as the game hands it over.
std::string Description(const DDSURFACEDESC& desc) {
    DDSURFACEDESC rest = desc;
    rest.dwSize = 0;
    DDSURFACEDESC zero{};
    bool clean = std::memcmp(&rest, &zero, sizeof rest) == 0;
    std::string size =
        desc.dwSize == sizeof(DDSURFACEDESC) ? "sizeof" : "dwSize=" + std::to_string(desc.dwSize);
    return clean ? size : size + "+fields";
}

// The primary surface's description as the game fills it; "+fields" when more than the
// four fields it sets are not zero.
std::string SurfaceRequest(const DDSURFACEDESC* desc) {
    if (desc == nullptr) {
        return "null";
    }
    DDSURFACEDESC rest = *desc;
    rest.dwSize = rest.dwFlags = rest.dwBackBufferCount = rest.ddsCaps.dwCaps = 0;
    DDSURFACEDESC zero{};
    std::string size =
        desc->dwSize == sizeof(DDSURFACEDESC) ? "sizeof" : std::to_string(desc->dwSize);
    return "{dwSize=" + size + ", dwFlags=" + DescriptionFlags(desc->dwFlags) +
           ", dwBackBufferCount=" + std::to_string(desc->dwBackBufferCount) +
           ", ddsCaps=" + CapsFlags(desc->ddsCaps.dwCaps) + "}" +
           (std::memcmp(&rest, &zero, sizeof rest) == 0 ? "" : "+fields");
}

class HeadlessPalette final : public IDirectDrawPalette {
public:
    ULONG Release() override;
    // Gives up one reference held by the backend itself (a surface it is attached to).
    void Drop() {
        if (alive && references > 0 && --references == 0) {
            alive = false;
        }
    }
    bool alive = true;
    ULONG references = 1;
    std::array<unsigned char, 768> colours{};
};

class HeadlessSurface final : public IDirectDrawSurface {
public:
    explicit HeadlessSurface(bool isPrimary) : primary(isPrimary) {}
    ULONG Release() override;
    HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT Unlock(LPVOID rect) override;

    const bool primary;
    bool alive = false;
    bool locked = false;
    HeadlessPalette* palette = nullptr;

private:
    const char* Name() const { return primary ? "primary" : "back"; }
};

class HeadlessDirectDraw final : public IDirectDraw {
public:
    ULONG Release() override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;

    bool alive = false;
    DWORD cooperativeFlags = 0;
    bool modeSet = false;
};

struct DisplayState {
    int pitch = WIDTH;
    HeadlessDirectDraw object;
    HeadlessSurface primary{true};
    HeadlessSurface back{false};
    std::vector<std::unique_ptr<HeadlessPalette>> palettes;
    std::vector<unsigned char> buffers[2];
    int front = 0;
    int flipCalls = 0;
    int presented = 0;
    bool retraceClock = true;
    bool capture = false;
    std::function<void(int)> hook;
    std::unique_ptr<HeadlessFrame> last;
    std::vector<HeadlessFrame> captured;
};

DisplayState Display;

unsigned char* Buffer(bool primary) {
    std::vector<unsigned char>& buffer =
        Display.buffers[primary ? Display.front : 1 - Display.front];
    return buffer.empty() ? nullptr : buffer.data();
}

// A call through an object the game has already released is a fault of the game's own.
HRESULT Dead(const char* what) {
    HeadlessLogCall(std::string(what) + " through a released object");
    return DDERR_INVALIDOBJECT;
}

bool Exclusive() {
    return (Display.object.cooperativeFlags & DDSCL_EXCLUSIVE) != 0;
}

std::array<unsigned char, 768> ShownPalette() {
    std::array<unsigned char, 768> colours{};
    HeadlessPalette* palette = Display.primary.alive ? Display.primary.palette : nullptr;
    if (palette != nullptr && palette->alive) {
        return palette->colours;
    }
    colours[765] = colours[766] = colours[767] = 255;
    return colours;
}

void ReleaseSurfaces() {
    for (HeadlessSurface* surface : {&Display.primary, &Display.back}) {
        surface->alive = false;
        surface->locked = false;
    }
    if (Display.primary.palette != nullptr) {
        Display.primary.palette->Drop();
    }
    Display.primary.palette = nullptr;
}

void Present() {
    Display.front = 1 - Display.front;
    auto frame = std::make_unique<HeadlessFrame>();
    frame->indices.resize(std::size_t(WIDTH) * HEIGHT);
    const unsigned char* shown = Buffer(true);
    for (int y = 0; y < HEIGHT; ++y) {
        std::memcpy(&frame->indices[std::size_t(y) * WIDTH], shown + std::size_t(y) * Display.pitch,
                    WIDTH);
    }
    frame->palette = ShownPalette();
    if (Display.capture) {
        Display.captured.push_back(*frame);
    }
    Display.last = std::move(frame);
    ++Display.presented;
}

// The retrace of the emulated 60 Hz mode: the clock moves on by a sixtieth of a second,
// rounded so that every 60 retraces make exactly one second.
void Retrace() {
    int n = Display.flipCalls;
    if (Display.retraceClock) {
        HeadlessAdvanceTime(static_cast<DWORD>(n * 1000 / 60 - (n - 1) * 1000 / 60));
    }
    if (Display.hook) {
        Display.hook(n - 1);
    }
}

ULONG HeadlessPalette::Release() {
    HeadlessLogCall("Release(palette)");
    if (auto forced = HeadlessForcedReleaseCount("IDirectDrawPalette")) {
        return *forced;
    }
    if (!alive) {
        Dead("Release(palette)");
        return 0;
    }
    Drop();
    return references;
}

ULONG HeadlessSurface::Release() {
    HeadlessLogCall(std::string("Release(") + Name() + ")");
    if (auto forced = HeadlessForcedReleaseCount("IDirectDrawSurface")) {
        return *forced;
    }
    if (!alive) {
        Dead("Release(surface)");
        return 0;
    }
    // The back buffer belongs to the primary surface's flip chain and goes with it.
    if (primary) {
        ReleaseSurfaces();
    } else {
        alive = false;
    }
    return 0;
}

HRESULT HeadlessSurface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD) {
    if (!alive) {
        return Dead("Flip");
    }
    ++Display.flipCalls;
    HRESULT result = DD_OK;
    if (auto injected = HeadlessInjectedResult("Flip")) {
        result = *injected;
    }
    if (result >= 0) {
        if (!primary || (targetOverride != nullptr && targetOverride != &Display.back)) {
            result = DDERR_NOTFLIPPABLE;
        } else if (Display.primary.locked || Display.back.locked) {
            result = DDERR_SURFACEBUSY;
        } else {
            Present();
        }
    }
    Retrace();
    return result;
}

HRESULT HeadlessSurface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) {
    HeadlessLogCall("GetAttachedSurface(" + (caps ? CapsFlags(caps->dwCaps) : "null") + ")");
    if (!alive) {
        return Dead("GetAttachedSurface");
    }
    if (attached == nullptr || caps == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (auto injected = HeadlessInjectedResult("GetAttachedSurface"); injected && *injected < 0) {
        *attached = nullptr;
        return *injected;
    } else if (!primary || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) {
        *attached = nullptr;
        return DDERR_INVALIDPARAMS;
    } else {
        *attached = &Display.back;
        return injected.value_or(DD_OK);
    }
}

HRESULT HeadlessSurface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
    HeadlessLogCall(std::string("Lock(") + Name() + ", " + Pointer(rect) + ", " +
                    (desc ? Description(*desc) : "null") + ", " + LockFlags(flags) + ", " +
                    Pointer(event) + ")");
    if (!alive) {
        return Dead("Lock");
    }
    if (auto injected = HeadlessInjectedResult("Lock"); injected && *injected < 0) {
        return *injected;
    } else if (rect != nullptr || desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    } else if (locked) {
        return DDERR_SURFACEBUSY;
    } else {
        locked = true;
        desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE;
        desc->dwWidth = WIDTH;
        desc->dwHeight = HEIGHT;
        desc->lPitch = Display.pitch;
        desc->lpSurface = Buffer(primary);
        desc->ddsCaps.dwCaps =
            primary ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX
                    : DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        return injected.value_or(DD_OK);
    }
}

HRESULT HeadlessSurface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    HeadlessLogCall(std::string("SetPalette(") + Name() + ", " + Pointer(palette) + ")");
    if (!alive) {
        return Dead("SetPalette");
    }
    auto injected = HeadlessInjectedResult("SetPalette");
    if (injected && *injected < 0) {
        return *injected;
    }
    auto* chosen = static_cast<HeadlessPalette*>(palette);
    if (chosen != nullptr && !chosen->alive) {
        return Dead("SetPalette");
    }
    if (chosen != nullptr) {
        ++chosen->references;
    }
    if (this->palette != nullptr) {
        this->palette->Drop();
    }
    this->palette = chosen;
    return injected.value_or(DD_OK);
}

HRESULT HeadlessSurface::Unlock(LPVOID) {
    if (!alive) {
        return Dead("Unlock");
    }
    if (auto injected = HeadlessInjectedResult("Unlock"); injected && *injected < 0) {
        return *injected;
    } else if (!locked) {
        return DDERR_NOTLOCKED;
    } else {
        locked = false;
        return injected.value_or(DD_OK);
    }
}

ULONG HeadlessDirectDraw::Release() {
    HeadlessLogCall("Release(IDirectDraw)");
    if (auto forced = HeadlessForcedReleaseCount("IDirectDraw")) {
        return *forced;
    }
    if (!alive) {
        Dead("Release(IDirectDraw)");
        return 0;
    }
    // Whatever the object made goes with it.
    ReleaseSurfaces();
    for (auto& palette : Display.palettes) {
        palette->alive = false;
        palette->references = 0;
    }
    alive = false;
    return 0;
}

HRESULT HeadlessDirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                          LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
    HeadlessLogCall("CreatePalette(" + PaletteFlags(flags) + ", " + Pointer(entries) + ", " +
                    Pointer(outer) + ")");
    if (!alive) {
        return Dead("CreatePalette");
    }
    if (palette == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *palette = nullptr;
    if (auto injected = HeadlessInjectedResult("CreatePalette"); injected && *injected < 0) {
        return *injected;
    } else if (entries == nullptr || outer != nullptr || (flags & DDPCAPS_8BIT) == 0) {
        return DDERR_INVALIDPARAMS;
    } else {
        auto made = std::make_unique<HeadlessPalette>();
        for (int i = 0; i < 256; ++i) {
            made->colours[std::size_t(3 * i)] = entries[i].peRed;
            made->colours[std::size_t(3 * i + 1)] = entries[i].peGreen;
            made->colours[std::size_t(3 * i + 2)] = entries[i].peBlue;
        }
        // Without ALLOW256 the display keeps its own black and white at both ends.
        if ((flags & DDPCAPS_ALLOW256) == 0) {
            std::fill_n(made->colours.begin(), 3, 0);
            std::fill_n(made->colours.begin() + 765, 3, 255);
        }
        *palette = made.get();
        Display.palettes.push_back(std::move(made));
        return injected.value_or(DD_OK);
    }
}

HRESULT HeadlessDirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                          IUnknown* outer) {
    HeadlessLogCall("CreateSurface(" + SurfaceRequest(desc) + ", " + Pointer(outer) + ")");
    if (!alive) {
        return Dead("CreateSurface");
    }
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    DWORD wanted = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (auto injected = HeadlessInjectedResult("CreateSurface"); injected && *injected < 0) {
        return *injected;
    } else if (desc == nullptr || outer != nullptr || desc->dwSize != sizeof(DDSURFACEDESC) ||
               (desc->dwFlags & (DDSD_CAPS | DDSD_BACKBUFFERCOUNT)) !=
                   (DDSD_CAPS | DDSD_BACKBUFFERCOUNT) ||
               (desc->ddsCaps.dwCaps & wanted) != wanted || desc->dwBackBufferCount != 1 ||
               Display.primary.alive) {
        return DDERR_INVALIDPARAMS;
    } else if (!Exclusive()) {
        return DDERR_NOEXCLUSIVEMODE;
    } else if (!modeSet) {
        return DDERR_INVALIDMODE;
    } else {
        for (auto& buffer : Display.buffers) {
            buffer.assign(std::size_t(Display.pitch) * HEIGHT, 0);
        }
        Display.front = 0;
        Display.primary.alive = Display.back.alive = true;
        Display.primary.locked = Display.back.locked = false;
        Display.primary.palette = nullptr;
        *surface = &Display.primary;
        return injected.value_or(DD_OK);
    }
}

HRESULT HeadlessDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    std::string who = window == nullptr ? "null" : window == HeadlessWindow() ? "window" : "other";
    HeadlessLogCall("SetCooperativeLevel(" + who + ", " + CooperativeFlags(flags) + ")");
    if (!alive) {
        return Dead("SetCooperativeLevel");
    }
    if (auto injected = HeadlessInjectedResult("SetCooperativeLevel"); injected && *injected < 0) {
        return *injected;
    } else if ((flags & DDSCL_EXCLUSIVE) != 0 &&
               (window == nullptr || window != HeadlessWindow() || HeadlessWindowDestroyed() ||
                (flags & DDSCL_FULLSCREEN) == 0)) {
        return DDERR_INVALIDPARAMS;
    } else {
        cooperativeFlags = flags;
        return injected.value_or(DD_OK);
    }
}

HRESULT HeadlessDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    HeadlessLogCall("SetDisplayMode(" + std::to_string(width) + ", " + std::to_string(height) +
                    ", " + std::to_string(bitsPerPixel) + ")");
    if (!alive) {
        return Dead("SetDisplayMode");
    }
    if (auto injected = HeadlessInjectedResult("SetDisplayMode"); injected && *injected < 0) {
        return *injected;
    } else if (!Exclusive()) {
        return DDERR_NOEXCLUSIVEMODE;
    } else if (width != WIDTH || height != HEIGHT || bitsPerPixel != 8) {
        return DDERR_INVALIDMODE;
    } else {
        modeSet = true;
        return injected.value_or(DD_OK);
    }
}

} // namespace

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    HeadlessLogCall("DirectDrawCreate(" + Pointer(driver) + ", " + Pointer(outer) + ")");
    if (object == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    if (auto injected = HeadlessInjectedResult("DirectDrawCreate"); injected && *injected < 0) {
        return *injected;
    } else if (driver != nullptr || outer != nullptr || Display.object.alive) {
        return DDERR_INVALIDPARAMS;
    } else {
        Display.object.alive = true;
        Display.object.cooperativeFlags = 0;
        Display.object.modeSet = false;
        *object = &Display.object;
        return injected.value_or(DD_OK);
    }
}

void HeadlessResetDisplay() {
    Display.pitch = WIDTH;
    Display.object.alive = false;
    Display.object.cooperativeFlags = 0;
    Display.object.modeSet = false;
    for (HeadlessSurface* surface : {&Display.primary, &Display.back}) {
        surface->alive = false;
        surface->locked = false;
        surface->palette = nullptr;
    }
    Display.palettes.clear();
    for (auto& buffer : Display.buffers) {
        buffer.clear();
    }
    Display.front = 0;
    Display.flipCalls = 0;
    Display.presented = 0;
    Display.retraceClock = true;
    Display.capture = false;
    Display.hook = nullptr;
    Display.last.reset();
    Display.captured.clear();
}

void HeadlessSetPitch(int pitch) {
    Display.pitch = std::max(pitch, WIDTH);
}
int HeadlessPitch() {
    return Display.pitch;
}

void HeadlessSetFrameHook(std::function<void(int frameIndex)> hook) {
    Display.hook = std::move(hook);
}
void HeadlessSetRetraceAdvancesClock(bool on) {
    Display.retraceClock = on;
}

const HeadlessFrame* HeadlessLastFrame() {
    return Display.last.get();
}
int HeadlessPresentedFrames() {
    return Display.presented;
}
int HeadlessFlipCalls() {
    return Display.flipCalls;
}
void HeadlessCaptureFrames(bool on) {
    Display.capture = on;
}
const std::vector<HeadlessFrame>& HeadlessCapturedFrames() {
    return Display.captured;
}

const unsigned char* HeadlessDisplayPalette() {
    static std::array<unsigned char, 768> shown;
    shown = ShownPalette();
    return shown.data();
}

const unsigned char* HeadlessBackBuffer() {
    return Display.primary.alive ? Buffer(false) : nullptr;
}
const unsigned char* HeadlessFrontBuffer() {
    return Display.primary.alive ? Buffer(true) : nullptr;
}

int HeadlessLiveDisplayObjects() {
    int live = (Display.object.alive ? 1 : 0) + (Display.primary.alive ? 1 : 0) +
               (Display.back.alive ? 1 : 0);
    for (const auto& palette : Display.palettes) {
        live += palette->alive ? 1 : 0;
    }
    return live;
}

bool HeadlessWriteLastFramePng(const std::string& path) {
    const HeadlessFrame* frame = HeadlessLastFrame();
    if (frame == nullptr) {
        return false;
    }
    return HeadlessWritePng(path, frame->indices.data(), WIDTH, HEIGHT, WIDTH,
                            frame->palette.data());
}
