// The emulated DirectDraw every backend but Windows' own is built on: the objects of
// platform/ddraw.h, the 640 x 480 x 8 flip chain, the palette and the 60 Hz retrace, written
// once. A backend supplies only what differs between them: where a presented frame goes, its
// steady clock and how to wait on it, and the window side. Everything here runs on the game's
// one thread.
#pragma once

#include "platform/ddraw.h"
#include "platform/screen_size.h"

#include <cstdint>
#include <string>

// The emulated mode is SCREEN_WIDTH x SCREEN_HEIGHT (platform/screen_size.h); SetDisplayMode
// accepts nothing else.

// A frame on its way to the screen: 640 x 480 palette indices, rows `pitch` bytes apart, and
// the 256 colours (red, green, blue) they show in, with entries 0 and 255 as the display
// keeps them. The pointers stay valid until the next call into the core.
struct EmulatedFrame {
    const unsigned char* indices = nullptr;
    int pitch = SCREEN_WIDTH;
    const unsigned char* palette = nullptr;
    // Whether the colours differ from those of the frame handed over before.
    bool paletteChanged = true;
};

// What a backend provides. Every pointer must be set except openScreen, closeScreen (a screen
// that is always ready) and logCall.
struct EmulatedBackend {
    // Whether the handle is the game window, and whether that window was destroyed; exclusive
    // mode is granted only to the live game window.
    bool (*isGameWindow)(HWND window);
    bool (*windowDestroyed)();
    // Gets the screen ready for the 640 x 480 mode, false when it cannot (SetDisplayMode
    // then fails); closeScreen gives it up when the DirectDraw object goes.
    bool (*openScreen)() = nullptr;
    void (*closeScreen)() = nullptr;
    // A successful Flip made this the front buffer. Called at once, before the wait for the
    // retrace at which it shows, so that the backend can convert it meanwhile.
    void (*frameFlipped)(const EmulatedFrame& frame);
    // The retrace of a Flip call has come: flipped is true when that call succeeded (the frame
    // handed over then shows now), false after a failed one. flipIndex counts every Flip call
    // from 0.
    void (*retrace)(bool flipped, int flipIndex);
    // The backend's steady clock in nanoseconds, and a wait until a time of it (returning at
    // once when it has passed).
    std::int64_t (*now)();
    void (*waitUntil)(std::int64_t deadline);
    // One line per DirectDraw call with its arguments, e.g. "SetDisplayMode(640, 480, 8)".
    void (*logCall)(const std::string& line) = nullptr;
};

// DirectDrawCreate of a backend: the backend's own DirectDrawCreate passes itself here. The
// backend must outlive every object made.
HRESULT EmulatedDirectDrawCreate(const EmulatedBackend& backend, GUID* driver, LPDIRECTDRAW* object,
                                 IUnknown* outer);

// Row stride of the surfaces the next CreateSurface makes: 640 (the default) or wider.
void EmulatedSetPitch(int pitch);
int EmulatedPitch();

// Faults, on every backend. The named operation ("DirectDrawCreate", "SetCooperativeLevel",
// "SetDisplayMode", "CreateSurface", "CreatePalette", "GetAttachedSurface", "Lock", "Unlock",
// "Flip", "SetPalette") returns `result` instead of doing its work: on every call from now
// on when nth is 0, otherwise on `count` calls starting with the nth call after this request.
// A result that is not negative makes the call do its work and return that success code.
void EmulatedFailOperation(const std::string& operation, int nth = 0, int count = 1,
                           HRESULT result = DDERR_GENERIC);
// Release of the named interface ("IDirectDraw", "IDirectDrawSurface", "IDirectDrawPalette")
// returns this count and keeps the object alive.
void EmulatedSetReleaseCount(const std::string& interfaceName, ULONG count);
void EmulatedClearFaults();
// The flip chain's memory is lost, as when another program takes the screen: Lock, Unlock
// and Flip of its surfaces fail with DDERR_SURFACELOST until restored or made anew.
void EmulatedLoseSurfaces();
void EmulatedRestoreSurfaces();

// What the display holds now, for backends and tests: the palette it shows (768 bytes; black
// with a white last entry until the game attaches one), the memory of the back buffer and of
// the front one (pitch x 480 bytes each, null while no flip chain exists), the Flip calls made
// and the objects created and not yet released down to a count of zero.
const unsigned char* EmulatedShownPalette();
const unsigned char* EmulatedBackBuffer();
const unsigned char* EmulatedFrontBuffer();
int EmulatedFlipCalls();
int EmulatedLiveObjects();

// Puts the core back to its start values: no objects, no faults, pitch 640, no retrace
// counted. Pointers the game still holds are dangling afterwards.
void EmulatedReset();
