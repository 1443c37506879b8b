// What the parts of the emulated DirectDraw share: its objects and the one display state.
#pragma once

#include "platform/emulated/emulated.h"
#include "platform/pacing.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class EmulatedPalette final : public IDirectDrawPalette {
public:
    ULONG Release() override;
    // Takes or gives up one reference held by the core itself (a surface it is attached to).
    void Hold() { ++references; }
    void Drop();

    bool alive = true;
    ULONG references = 1;
    std::array<unsigned char, 768> colours{};
};

class EmulatedSurface final : public IDirectDrawSurface {
public:
    explicit EmulatedSurface(bool isPrimary) : primary(isPrimary) {}
    ULONG Release() override;
    HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT Unlock(LPVOID rect) override;

    const char* Name() const { return primary ? "primary" : "back"; }

    const bool primary;
    bool alive = false;
    bool locked = false;
    // The game's own references; the flip chain holds the back buffer besides.
    ULONG references = 0;
    EmulatedPalette* palette = nullptr;
};

class EmulatedDirectDraw final : public IDirectDraw {
public:
    ULONG Release() override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;

    bool alive = false;
    bool levelSet = false;
    DWORD cooperativeFlags = 0;
    bool modeSet = false;
};

// The retrace clock (platform/pacing.h): a Flip's retrace is the next one of the schedule.
struct EmulatedRetrace {
    RetraceSchedule schedule;
    bool pending = false;
    bool flipped = false;
    int flipIndex = 0;
    std::int64_t deadline = 0;
};

// What the display shows until the game attaches a palette: black, with a white last entry.
constexpr std::array<unsigned char, 768> EmulatedStartPalette() {
    std::array<unsigned char, 768> colours{};
    colours[765] = colours[766] = colours[767] = 255;
    return colours;
}

struct EmulatedDisplay {
    const EmulatedBackend* backend = nullptr;
    int pitch = SCREEN_WIDTH;
    EmulatedDirectDraw object;
    EmulatedSurface primary{true};
    EmulatedSurface back{false};
    std::vector<std::unique_ptr<EmulatedPalette>> palettes;
    std::vector<unsigned char> buffers[2];
    int front = 0;
    bool lost = false;
    int flipCalls = 0;
    EmulatedRetrace retrace;
    std::array<unsigned char, 768> shown = EmulatedStartPalette();
    bool shownChanged = true;
};

extern EmulatedDisplay Display;

// The memory of the front or the back buffer of the chain; null while it has none.
unsigned char* EmulatedBuffer(bool front);
// The colours the display shows now, into Display.shown (and shownChanged when they moved).
void EmulatedUpdateShownPalette();
// Ends the flip chain: both surfaces released, the primary's palette given up.
void EmulatedReleaseSurfaces();
// Logs a call through the backend's log, if it keeps one.
void EmulatedLog(const std::string& line);
// A call through an object the game has already released: logged, DDERR_INVALIDOBJECT.
HRESULT EmulatedDead(const char* what);

// Counts a call of the named operation and gives the result a test asked for in its place,
// if any (a negative one means the call does nothing).
std::optional<HRESULT> EmulatedInjectedResult(const char* operation);
// The reference count a test chose for Release of the named interface, if any.
std::optional<ULONG> EmulatedForcedReleaseCount(const char* interfaceName);
void EmulatedResetFaults();

// A Flip call's retrace: scheduled at the call, then waited for by the next lock that waits,
// the next Flip or the end of the chain, which hand it to the backend.
void EmulatedScheduleRetrace(bool flipped, int flipIndex);
void EmulatedFinishRetrace();

// The call log's spelling of arguments.
std::string EmulatedPointerText(const void* p);
std::string EmulatedCooperativeText(DWORD flags);
std::string EmulatedCapsText(DWORD flags);
std::string EmulatedLockText(DWORD flags);
std::string EmulatedPaletteText(DWORD flags);
std::string EmulatedDescriptionText(const DDSURFACEDESC& desc);
std::string EmulatedSurfaceRequestText(const DDSURFACEDESC* desc);
