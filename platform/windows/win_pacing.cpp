#include "platform/windows/win_pacing.h"

#include <cstdint>
#include <cstdlib>
#include <windows.h>

#include <mmsystem.h>

namespace {

constexpr int LATE_RETRACES = 5;

struct Pacing {
    bool started = false;
    std::int64_t frequency = 0;
    std::int64_t base = 0;
    std::int64_t retraces = 0;
};

Pacing State;

std::int64_t Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// The retrace count times 1/60 s in whole counter ticks, so that no rounding accumulates.
std::int64_t Deadline(std::int64_t retraces) {
    return State.base + retraces * State.frequency / 60;
}

std::int64_t Milliseconds(std::int64_t ticks) {
    return ticks * 1000 / State.frequency;
}

void EndTimerPeriod() {
    timeEndPeriod(1);
}

void Start(std::int64_t now) {
    State.started = true;
    State.base = now;
    State.retraces = 0;
}

} // namespace

// Sleeps in whole milliseconds (with the system's timer at its finest) to a little before the
// deadline, and waits the rest on the counter itself.
void WindowsWaitForRetrace() {
    if (State.frequency == 0) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        State.frequency = frequency.QuadPart;
        timeBeginPeriod(1);
        std::atexit(EndTimerPeriod);
    }
    std::int64_t now = Now();
    if (!State.started || now > Deadline(State.retraces + LATE_RETRACES)) {
        Start(now);
        return;
    }
    ++State.retraces;
    std::int64_t deadline = Deadline(State.retraces);
    std::int64_t left = Milliseconds(deadline - now);
    if (left > 1) {
        Sleep(static_cast<DWORD>(left - 1));
    }
    while (Now() < deadline) {
        Sleep(0);
    }
}
