// Flips at 60 Hz whatever the monitor does: each retrace is a deadline on the steady clock,
// exactly 1/60 s after the one before. Motion in the game is counted in frames, so this
// clock, not the monitor's refresh, decides how fast the game runs.
#include "platform/sdl/sdl_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds RETRACE{1'000'000'000 / 60};
// A game this far behind its retraces starts counting afresh instead of catching up.
constexpr int LATE_RETRACES = 5;
constexpr std::size_t MEASURED_PRESENTS = 120;

struct Pacing {
    SDL_Renderer* renderer = nullptr;
    bool started = false;
    Clock::time_point base;
    long long retraces = 0;
    bool vsync = true;
    bool measuring = false;
    Clock::time_point lastPresent;
    std::vector<Clock::duration> intervals;
};

Pacing State;

// The retrace count times 1/60 s in whole nanoseconds, so that no rounding accumulates.
Clock::time_point Deadline() {
    return State.base + nanoseconds(State.retraces * 1'000'000'000LL / 60);
}

} // namespace

void SdlStartRetraces(SDL_Renderer* renderer) {
    State = Pacing{};
    State.renderer = renderer;
    State.measuring = true;
}

// Sleeps through most of the wait, sleeps again to a little before the deadline (the system
// wakes a sleeper some tens of microseconds late), and waits the rest on the clock itself.
void SdlWaitForRetrace() {
    Clock::time_point now = Clock::now();
    if (!State.started || now > Deadline() + LATE_RETRACES * RETRACE) {
        State.started = true;
        State.base = now;
        State.retraces = 0;
        return;
    }
    ++State.retraces;
    Clock::time_point deadline = Deadline();
    if (deadline - now > milliseconds(2)) {
        std::this_thread::sleep_until(deadline - milliseconds(1));
    }
    if (deadline - Clock::now() > microseconds(300)) {
        std::this_thread::sleep_until(deadline - microseconds(150));
    }
    while (Clock::now() < deadline) {
        std::this_thread::yield();
    }
}

// A present that waits for a monitor slower than 60 Hz would slow the game down; the median
// of the first presents' intervals tells, and vsync is then given up for tearing.
void SdlPresented() {
    Clock::time_point now = Clock::now();
    if (!State.measuring) {
        return;
    }
    if (State.lastPresent != Clock::time_point{}) {
        State.intervals.push_back(now - State.lastPresent);
    }
    State.lastPresent = now;
    if (State.intervals.size() < MEASURED_PRESENTS) {
        return;
    }
    State.measuring = false;
    auto middle = State.intervals.begin() + std::ptrdiff_t(MEASURED_PRESENTS / 2);
    std::nth_element(State.intervals.begin(), middle, State.intervals.end());
    if (*middle > RETRACE * 21 / 20 && State.renderer != nullptr) {
        SDL_RenderSetVSync(State.renderer, 0);
        std::fprintf(stderr, "tevrolin: the monitor refreshes slower than 60 Hz; vsync is off\n");
    }
}
