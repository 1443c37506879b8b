#include "platform/windows/win_pacing.h"

#include <cstdlib>
#include <windows.h>

#include <mmsystem.h>

namespace {

constexpr std::int64_t SECOND = 1'000'000'000;
constexpr std::int64_t MILLISECOND = 1'000'000;
constexpr int LATE_RETRACES = 5;

struct Pacing {
    bool started = false;
    std::int64_t base = 0;
    std::int64_t retraces = 0;
};

Pacing State;

// The retrace count times 1/60 s in whole nanoseconds, so that no rounding accumulates.
std::int64_t Deadline(std::int64_t retraces) {
    return State.base + retraces * SECOND / 60;
}

void EndTimerPeriod() {
    timeEndPeriod(1);
}

} // namespace

std::int64_t WindowsNow() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    return counter.QuadPart / frequency * SECOND +
           counter.QuadPart % frequency * SECOND / frequency;
}

void WindowsWaitUntil(std::int64_t deadline) {
    static const bool finest = [] {
        timeBeginPeriod(1);
        std::atexit(EndTimerPeriod);
        return true;
    }();
    (void)finest;
    std::int64_t left = deadline - WindowsNow();
    if (left > 2 * MILLISECOND) {
        Sleep(static_cast<DWORD>(left / MILLISECOND - 1));
    }
    while (WindowsNow() < deadline) {
        Sleep(0);
    }
}

void WindowsWaitForRetrace() {
    std::int64_t now = WindowsNow();
    if (!State.started || now > Deadline(State.retraces + LATE_RETRACES)) {
        State.started = true;
        State.base = now;
        State.retraces = 0;
        return;
    }
    ++State.retraces;
    WindowsWaitUntil(Deadline(State.retraces));
}
