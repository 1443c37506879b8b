// The display of the browser backend: the emulated DirectDraw, whose flipped frames are
// converted through the palette at once into an RGBA picture in the program's memory, which
// the page puts on the canvas at their retrace. Retraces are
// deadlines on the page's steady clock, met at the page's animation frames, so the game waits
// for them by yielding to the page.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"
#include "platform/web/web_internal.h"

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
};

WebDisplayState State;

void FrameFlipped(const EmulatedFrame& frame) {
    if (frame.paletteChanged) {
        RebuildPixelTable(frame.palette, RGBA_BYTES, State.colours.data());
    }
    ConvertIndexedFrame(frame.indices, frame.pitch, State.colours.data(), State.picture.data(),
                        SCREEN_WIDTH * 4, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void Retrace(bool flipped, int) {
    if (flipped) {
        tevrolin_web_show(reinterpret_cast<const unsigned char*>(State.picture.data()),
                          SCREEN_WIDTH, SCREEN_HEIGHT);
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

// Always yields to the page at least once, so that a game that cannot keep up still lets it
// draw and take input. An animation frame less than half a refresh before the deadline meets
// it: at 60 Hz that absorbs the frames' jitter, and at 120 Hz or more the frame a whole
// refresh early waits for the next.
void WaitUntil(std::int64_t deadline) {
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
