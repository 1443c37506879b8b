// The primary surface, its back buffer and the palettes attached to them: locks, flips and
// reference counts.
#include "platform/emulated/emulated_internal.h"

namespace {

void HandOverFrame() {
    Display.front = 1 - Display.front;
    EmulatedUpdateShownPalette();
    EmulatedFrame frame;
    frame.indices = EmulatedBuffer(true);
    frame.pitch = Display.pitch;
    frame.palette = Display.shown.data();
    frame.paletteChanged = Display.shownChanged;
    Display.shownChanged = false;
    Display.backend->frameFlipped(frame);
}

} // namespace

void EmulatedPalette::Drop() {
    if (alive && references > 0 && --references == 0) {
        alive = false;
    }
}

ULONG EmulatedPalette::Release() {
    EmulatedLog("Release(palette)");
    if (auto forced = EmulatedForcedReleaseCount("IDirectDrawPalette")) {
        return *forced;
    }
    if (!alive) {
        EmulatedDead("Release(palette)");
        return 0;
    }
    Drop();
    return references;
}

// The back buffer belongs to the primary surface's flip chain: it goes with the primary
// surface, and its own Release gives up only a reference the game took, while the chain
// keeps one.
ULONG EmulatedSurface::Release() {
    EmulatedLog(std::string("Release(") + Name() + ")");
    if (auto forced = EmulatedForcedReleaseCount("IDirectDrawSurface")) {
        return *forced;
    }
    if (!alive) {
        EmulatedDead("Release(surface)");
        return 0;
    }
    if (!primary) {
        references -= references > 0 ? 1 : 0;
        return references + 1;
    }
    if (--references == 0) {
        EmulatedReleaseSurfaces();
    }
    return references;
}

// Every Flip call on a live surface has its retrace, failed or not, so that a game whose
// flips fail still runs at the pace of the display.
HRESULT EmulatedSurface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD) {
    if (!alive) {
        return EmulatedDead("Flip");
    }
    EmulatedFinishRetrace();
    int index = Display.flipCalls++;
    HRESULT result = EmulatedInjectedResult("Flip").value_or(DD_OK);
    bool flipped = false;
    if (result >= 0) {
        if (!primary || (targetOverride != nullptr && targetOverride != &Display.back)) {
            result = DDERR_NOTFLIPPABLE;
        } else if (Display.lost) {
            result = DDERR_SURFACELOST;
        } else if (Display.primary.locked || Display.back.locked) {
            result = DDERR_SURFACEBUSY;
        } else {
            HandOverFrame();
            flipped = true;
        }
    }
    EmulatedScheduleRetrace(flipped, index);
    return result;
}

HRESULT EmulatedSurface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) {
    EmulatedLog("GetAttachedSurface(" + (caps ? EmulatedCapsText(caps->dwCaps) : "null") + ")");
    if (!alive) {
        return EmulatedDead("GetAttachedSurface");
    }
    if (attached == nullptr || caps == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *attached = nullptr;
    auto injected = EmulatedInjectedResult("GetAttachedSurface");
    if (injected && *injected < 0) {
        return *injected;
    }
    if (!primary || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    ++Display.back.references;
    *attached = &Display.back;
    return injected.value_or(DD_OK);
}

// A surface of the chain cannot be locked while a flip waits for its retrace: a lock that
// waits (DDLOCK_WAIT) waits for it, which is what paces the game's frames.
HRESULT EmulatedSurface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
    EmulatedLog(std::string("Lock(") + Name() + ", " + EmulatedPointerText(rect) + ", " +
                (desc ? EmulatedDescriptionText(*desc) : "null") + ", " + EmulatedLockText(flags) +
                ", " + EmulatedPointerText(event) + ")");
    if (!alive) {
        return EmulatedDead("Lock");
    }
    if (Display.retrace.pending) {
        if ((flags & DDLOCK_WAIT) == 0) {
            return DDERR_WASSTILLDRAWING;
        }
        EmulatedFinishRetrace();
    }
    auto injected = EmulatedInjectedResult("Lock");
    if (injected && *injected < 0) {
        return *injected;
    }
    if (Display.lost) {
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
    desc->dwWidth = SCREEN_WIDTH;
    desc->dwHeight = SCREEN_HEIGHT;
    desc->lPitch = Display.pitch;
    desc->lpSurface = EmulatedBuffer(primary);
    desc->ddsCaps.dwCaps =
        (primary ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER : DDSCAPS_BACKBUFFER) |
        DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    return injected.value_or(DD_OK);
}

// Either surface of the chain holds a palette and a reference to it; the display shows the
// primary surface's.
HRESULT EmulatedSurface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    EmulatedLog(std::string("SetPalette(") + Name() + ", " + EmulatedPointerText(palette) + ")");
    if (!alive) {
        return EmulatedDead("SetPalette");
    }
    auto injected = EmulatedInjectedResult("SetPalette");
    if (injected && *injected < 0) {
        return *injected;
    }
    auto* chosen = static_cast<EmulatedPalette*>(palette);
    if (chosen != nullptr && !chosen->alive) {
        return EmulatedDead("SetPalette");
    }
    if (chosen != nullptr) {
        chosen->Hold();
    }
    if (this->palette != nullptr) {
        this->palette->Drop();
    }
    this->palette = chosen;
    return injected.value_or(DD_OK);
}

HRESULT EmulatedSurface::Unlock(LPVOID) {
    if (!alive) {
        return EmulatedDead("Unlock");
    }
    auto injected = EmulatedInjectedResult("Unlock");
    if (injected && *injected < 0) {
        return *injected;
    }
    if (!locked) {
        return DDERR_NOTLOCKED;
    }
    locked = false;
    if (Display.lost) {
        return DDERR_SURFACELOST;
    }
    return injected.value_or(DD_OK);
}
