// The display of the browser backend: the emulated DirectDraw, whose flipped frames are
// converted through the palette at once into an RGBA picture in the program's memory, of which
// the page puts the rows that changed on the canvas at their retrace. Retraces are deadlines
// on the page's steady clock, met at the page's animation frames, so the game waits for them
// by yielding to the page.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"
#include "platform/web/web_internal.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr double RETRACE_MS = 1000.0 / 60.0;

struct WebDisplayState {
    double lastFrame = 0;
    // The display's refresh interval as the animation frames show it, smoothed.
    double refreshMs = RETRACE_MS;
    std::array<std::uint32_t, 256> colours{};
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    // The indices the picture shows, to find the rows that change.
    std::vector<unsigned char> shown = std::vector<unsigned char>(SCREEN_WIDTH * SCREEN_HEIGHT);
    bool any = false;
    bool showedAny = false;
    // The rows converted since the canvas was last given the picture.
    RowBand pending;
};

WebDisplayState State;

void FrameFlipped(const EmulatedFrame& frame) {
    if (frame.paletteChanged) {
        RebuildPixelTable(frame.palette, RGBA_BYTES, State.colours.data());
    }
    RowBand band = ConvertChangedRows(
        frame.indices, frame.pitch, State.shown.data(), frame.paletteChanged || !State.any,
        State.colours.data(), State.picture.data(), SCREEN_WIDTH * 4, SCREEN_WIDTH, SCREEN_HEIGHT);
    State.any = true;
    if (band.first == band.end) {
        return;
    }
    RowBand& p = State.pending;
    p = p.first == p.end ? band : RowBand{std::min(p.first, band.first), std::max(p.end, band.end)};
}

void Retrace(bool flipped, int) {
    if (flipped) {
        tevrolin_web_show(reinterpret_cast<const unsigned char*>(State.picture.data()),
                          SCREEN_WIDTH, SCREEN_HEIGHT, State.pending.first, State.pending.end);
        State.pending = RowBand{};
        State.showedAny = true;
    }
}

std::int64_t Now() {
    return static_cast<std::int64_t>(tevrolin_web_steady_now() * 1e6);
}

double NextAnimationFrame() {
    double now = tevrolin_web_animation_frame();
    double interval = now - State.lastFrame;
    if (State.lastFrame != 0 && interval > 2 && interval < 50) {
        State.refreshMs += (interval - State.refreshMs) / 16;
    }
    State.lastFrame = now;
    return now;
}

// After the first frame, which waits for nothing (the page shows it at its next paint, up to
// two animation frames sooner), always yields to the page at least once, so that a game that
// cannot keep up still lets it draw and take input. An animation frame less than half a
// refresh before the deadline meets it: at 60 Hz that absorbs the frames' jitter, and at
// 120 Hz or more the frame a whole refresh early waits for the next.
void WaitUntil(std::int64_t deadline) {
    if (!State.showedAny) {
        return;
    }
    double deadlineMs = static_cast<double>(deadline) / 1e6;
    double now = NextAnimationFrame();
    while (now < deadlineMs - State.refreshMs / 2) {
        now = NextAnimationFrame();
    }
}

const EmulatedBackend Backend = {.isGameWindow = EmulatedIsGameWindow,
                                 .windowDestroyed = EmulatedWindowDestroyed,
                                 .frameFlipped = FrameFlipped,
                                 .retrace = Retrace,
                                 .now = Now,
                                 .waitUntil = WaitUntil};

} // namespace

void WebResetDisplay() {
    State = WebDisplayState{};
}

extern "C" int tevrolin_web_game_point(int x, int y, int width, int height) {
    PointOnScreen(PlacePicture(width, height), &x, &y);
    return (y << 16) | x;
}

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    return EmulatedDirectDrawCreate(Backend, driver, object, outer);
}
