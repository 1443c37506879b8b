// The DirectDraw object: cooperative level, the one display mode, the flip chain and the
// palettes it makes, and its release, which takes all of them with it.
#include "platform/emulated/emulated_internal.h"

#include <algorithm>

namespace {

// Creates the single DirectDraw object and carries out its calls on the shared Display state. The
// order is fixed: create the object, take the exclusive cooperative level, set the display mode,
// then create the flip chain; a step taken too early gets an error code. Palettes need only the
// live object. The calls that can be made to fail log themselves first, then reject a released
// object or a null result pointer, then ask for an injected result, and only then check the
// remaining arguments and do their work. Calls turned away before the injection step do not count
// towards a requested fault.
bool Exclusive() {
    return (Display.object.cooperativeFlags & DDSCL_EXCLUSIVE) != 0;
}

// The primary surface as the game asks for it: a flipping, complex primary surface with one
// back buffer.
bool ChainRequest(const DDSURFACEDESC* desc) {
    // Further capabilities and fields may be set as well; only these must be present. Any back
    // buffer count but one is refused, since the chain has just two buffers.
    DWORD wanted = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    DWORD fields = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    return desc != nullptr && desc->dwSize == sizeof(DDSURFACEDESC) &&
           (desc->dwFlags & fields) == fields && (desc->ddsCaps.dwCaps & wanted) == wanted &&
           desc->dwBackBufferCount == 1;
}

// Expects that no chain is alive: palette pointers are overwritten here without dropping them, so
// an earlier chain must have given its palettes up before.
void MakeChain() {
    for (auto& buffer : Display.buffers) {
        // At the default pitch this is 640 * 480 = 307200 bytes, all of colour index 0. Earlier
        // contents are overwritten too.
        buffer.assign(std::size_t(Display.pitch) * SCREEN_HEIGHT, 0);
    }
    Display.front = 0;
    Display.lost = false;
    for (EmulatedSurface* surface : {&Display.primary, &Display.back}) {
        surface->alive = true;
        surface->locked = false;
        surface->palette = nullptr;
        surface->references = 0;
    }
    // CreateSurface hands out the primary surface alone; nobody holds the back buffer yet, so its
    // count stays 0.
    Display.primary.references = 1;
    // Marks the colours as changed even if they are the same as before the chain was made.
    Display.shownChanged = true;
}

} // namespace

// One call ends the object, whatever else is still held. Surfaces and palettes are marked dead but
// their memory stays, so a stale pointer meets an alive flag that is false instead of freed
// memory.
ULONG EmulatedDirectDraw::Release() {
    EmulatedLog("Release(IDirectDraw)");
    // A forced count leaves before anything is torn down, so the object remains fully usable.
    if (auto forced = EmulatedForcedReleaseCount("IDirectDraw")) {
        return *forced;
    }
    if (!alive) {
        EmulatedDead("Release(IDirectDraw)");
        return 0;
    }
    // Must come before the palettes are marked dead, because the surfaces still drop their
    // references to them here.
    EmulatedReleaseSurfaces();
    for (auto& palette : Display.palettes) {
        palette->alive = false;
        palette->references = 0;
    }
    // The screen was opened only if a mode was set; without one there is nothing to close.
    if (modeSet) {
        if (Display.backend->closeScreen != nullptr) {
            Display.backend->closeScreen();
        }
    }
    alive = false;
    levelSet = false;
    cooperativeFlags = 0;
    modeSet = false;
    return 0;
}

HRESULT EmulatedDirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                          LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
    EmulatedLog("CreatePalette(" + EmulatedPaletteText(flags) + ", " +
                EmulatedPointerText(entries) + ", " + EmulatedPointerText(outer) + ")");
    if (!alive) {
        return EmulatedDead("CreatePalette");
    }
    if (palette == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *palette = nullptr;
    auto injected = EmulatedInjectedResult("CreatePalette");
    // A negative result ends the call here. One that is not negative is kept and returned after
    // the real work, in place of DD_OK.
    if (injected && *injected < 0) {
        return *injected;
    }
    if (entries == nullptr || outer != nullptr || (flags & DDPCAPS_8BIT) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    auto made = std::make_unique<EmulatedPalette>();
    // Packs the entries to three bytes each, so entry 1 fills bytes 3 to 5; peFlags is dropped.
    for (std::size_t i = 0; i < 256; ++i) {
        made->colours[3 * i] = entries[i].peRed;
        made->colours[3 * i + 1] = entries[i].peGreen;
        made->colours[3 * i + 2] = entries[i].peBlue;
    }
    // Without ALLOW256 the display keeps its own black and white at both ends.
    if ((flags & DDPCAPS_ALLOW256) == 0) {
        std::fill_n(made->colours.begin(), 3, 0);
        // Entry 255 starts at byte 3 * 255 = 765, the last three of the 768.
        std::fill_n(made->colours.begin() + 765, 3, 255);
    }
    *palette = made.get();
    // Display owns the palette. The pointer given out above stays valid when the list grows, since
    // only the owning pointers move.
    Display.palettes.push_back(std::move(made));
    return injected.value_or(DD_OK);
}

HRESULT EmulatedDirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                          IUnknown* outer) {
    EmulatedLog("CreateSurface(" + EmulatedSurfaceRequestText(desc) + ", " +
                EmulatedPointerText(outer) + ")");
    if (!alive) {
        return EmulatedDead("CreateSurface");
    }
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    auto injected = EmulatedInjectedResult("CreateSurface");
    if (injected && *injected < 0) {
        return *injected;
    }
    // The checks run from the request itself to the state of the display, and this order decides
    // which error a caller sees when several apply.
    if (!ChainRequest(desc) || outer != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (Display.primary.alive) {
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    }
    if (!levelSet) {
        return DDERR_NOCOOPERATIVELEVELSET;
    }
    if (!Exclusive()) {
        return DDERR_NOEXCLUSIVEMODE;
    }
    if (!modeSet) {
        return DDERR_INVALIDMODE;
    }
    MakeChain();
    *surface = &Display.primary;
    return injected.value_or(DD_OK);
}

HRESULT EmulatedDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    // Worked out before the log line, which tells the game window from null and from any other
    // handle.
    bool game = window != nullptr && Display.backend->isGameWindow(window);
    std::string who = window == nullptr ? "null" : game ? "window" : "other";
    EmulatedLog("SetCooperativeLevel(" + who + ", " + EmulatedCooperativeText(flags) + ")");
    if (!alive) {
        return EmulatedDead("SetCooperativeLevel");
    }
    auto injected = EmulatedInjectedResult("SetCooperativeLevel");
    if (injected && *injected < 0) {
        return *injected;
    }
    // Only exclusive mode is tied to the window; other levels are accepted with any handle, even
    // null.
    if ((flags & DDSCL_EXCLUSIVE) != 0 &&
        (!game || Display.backend->windowDestroyed() || (flags & DDSCL_FULLSCREEN) == 0)) {
        return DDERR_INVALIDPARAMS;
    }
    levelSet = true;
    // Replaces the earlier flags instead of adding to them, so a later call without
    // DDSCL_EXCLUSIVE gives exclusive mode up.
    cooperativeFlags = flags;
    return injected.value_or(DD_OK);
}

HRESULT EmulatedDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    EmulatedLog("SetDisplayMode(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                std::to_string(bitsPerPixel) + ")");
    if (!alive) {
        return EmulatedDead("SetDisplayMode");
    }
    auto injected = EmulatedInjectedResult("SetDisplayMode");
    if (injected && *injected < 0) {
        return *injected;
    }
    if (!levelSet) {
        return DDERR_NOCOOPERATIVELEVELSET;
    }
    if (!Exclusive()) {
        return DDERR_NOEXCLUSIVEMODE;
    }
    if (width != SCREEN_WIDTH || height != SCREEN_HEIGHT || bitsPerPixel != 8) {
        return DDERR_INVALIDMODE;
    }
    // Comes after every other check, so a refused mode never touches the backend's screen. When
    // opening fails, modeSet keeps its earlier value.
    if (Display.backend->openScreen != nullptr && !Display.backend->openScreen()) {
        return DDERR_GENERIC;
    }
    modeSet = true;
    Display.shownChanged = true;
    return injected.value_or(DD_OK);
}

HRESULT EmulatedDirectDrawCreate(const EmulatedBackend& backend, GUID* driver, LPDIRECTDRAW* object,
                                 IUnknown* outer) {
    // Set before the log line so that this call already reaches the new backend's log. While an
    // object lives its backend is kept, even if a second creation is tried through another one.
    if (!Display.object.alive) {
        Display.backend = &backend;
    }
    EmulatedLog("DirectDrawCreate(" + EmulatedPointerText(driver) + ", " +
                EmulatedPointerText(outer) + ")");
    if (object == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    auto injected = EmulatedInjectedResult("DirectDrawCreate");
    if (injected && *injected < 0) {
        return *injected;
    }
    // One object at a time: the emulated display has one screen to give.
    if (driver != nullptr || outer != nullptr || Display.object.alive) {
        return DDERR_INVALIDPARAMS;
    }
    // The object is a part of Display and is used again for each creation, so every field is put
    // back to its start value.
    Display.object.alive = true;
    Display.object.levelSet = false;
    Display.object.cooperativeFlags = 0;
    Display.object.modeSet = false;
    *object = &Display.object;
    return injected.value_or(DD_OK);
}
