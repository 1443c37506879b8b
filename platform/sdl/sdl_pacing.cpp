#include "platform/sdl/sdl_pacing.h"
#include "platform/pacing.h"
#include "platform/sdl/sdl_error.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

constexpr nanoseconds RETRACE{1'000'000'000 / 60};
constexpr std::size_t MEASURED_PRESENTS = 120;

struct Measure {
    SDL_Renderer* renderer = nullptr;
    bool measuring = false;
    Clock::time_point lastPresent;
    std::vector<Clock::duration> intervals;
};

Measure State;

} // namespace

std::int64_t SdlNow() {
    return std::chrono::duration_cast<nanoseconds>(Clock::now().time_since_epoch()).count();
}

namespace {

void SleepFor(std::int64_t ns) {
    std::this_thread::sleep_for(nanoseconds(ns));
}

void GiveWay() {
    std::this_thread::yield();
}

// The system wakes a sleeper some tens of microseconds late, which no frame shows: the wait
// sleeps to the deadline itself and spins not at all.
const SleepingClock Sleeper = {SdlNow, SleepFor, GiveWay, 0};

} // namespace

void SdlWaitUntil(std::int64_t deadline) {
    SleepThenSpin(deadline, Sleeper);
}

void SdlStartMeasuring(SDL_Renderer* renderer) {
    State = Measure{};
    State.renderer = renderer;
    State.measuring = true;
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
        if (SDL_RenderSetVSync(State.renderer, 0) != 0) {
            SdlReportError("turning vsync off");
        } else {
            std::fprintf(stderr,
                         "tevrolin: the monitor refreshes slower than 60 Hz; vsync is off\n");
        }
    }
}
