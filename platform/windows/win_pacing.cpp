#include "platform/windows/win_pacing.h"
#include "platform/pacing.h"

#include <cstdlib>
#include <windows.h>

#include <mmsystem.h>

namespace {

RetraceSchedule Schedule;

void EndTimerPeriod() {
    timeEndPeriod(1);
}

// Whole milliseconds, with the system's timer at its finest.
void SleepFor(std::int64_t nanoseconds) {
    static const bool finest = [] {
        timeBeginPeriod(1);
        std::atexit(EndTimerPeriod);
        return true;
    }();
    (void)finest;
    Sleep(static_cast<DWORD>(nanoseconds / PACING_MILLISECOND));
}

void GiveWay() {
    Sleep(0);
}

// The system wakes a sleeper up to a millisecond late.
const SleepingClock Clock = {WindowsNow, SleepFor, GiveWay, {PACING_MILLISECOND, 0, 0}};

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
    return counter.QuadPart / frequency * PACING_SECOND +
           counter.QuadPart % frequency * PACING_SECOND / frequency;
}

void WindowsWaitUntil(std::int64_t deadline) {
    SleepThenSpin(deadline, Clock);
}

void WindowsWaitForRetrace() {
    WindowsWaitUntil(NextRetrace(Schedule, WindowsNow(), true));
}
