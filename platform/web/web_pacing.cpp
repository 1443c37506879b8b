// Flips at 60 Hz whatever the display's refresh: each retrace is a deadline exactly 1/60 s
// after the one before, met at the first animation frame that reaches it. Motion in the game
// is counted in frames, so this clock, not the display's refresh, decides the game's speed.
#include "platform/web/web_internal.h"

namespace {

constexpr double RETRACE_MS = 1000.0 / 60.0;
// A frame this far behind its retraces starts counting afresh instead of catching up (a
// hidden page gets no animation frames at all).
constexpr int LATE_RETRACES = 5;

struct Pacing {
    bool started = false;
    double base = 0;
    long long retraces = 0;
    double lastFrame = 0;
    // The display's refresh interval as the animation frames show it, smoothed.
    double refreshMs = RETRACE_MS;
};

Pacing State;

double Deadline() {
    return State.base + static_cast<double>(State.retraces) * RETRACE_MS;
}

double NextFrame() {
    double now = tevrolin_web_animation_frame();
    double interval = now - State.lastFrame;
    if (State.lastFrame != 0 && interval > 2 && interval < 50) {
        State.refreshMs += (interval - State.refreshMs) / 16;
    }
    State.lastFrame = now;
    return now;
}

} // namespace

// An animation frame less than half a refresh before the deadline meets it: at 60 Hz that
// absorbs the frames' jitter, and at 120 Hz or more the frame a whole refresh early waits.
void WebWaitForRetrace() {
    double now = NextFrame();
    if (!State.started || now > Deadline() + LATE_RETRACES * RETRACE_MS) {
        State.started = true;
        State.base = now;
        State.retraces = 0;
        return;
    }
    ++State.retraces;
    while (now < Deadline() - State.refreshMs / 2) {
        now = NextFrame();
    }
}
