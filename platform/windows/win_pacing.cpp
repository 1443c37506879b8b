#include "platform/windows/win_pacing.h"
#include "platform/pacing.h"

#include <cstdlib>
#include <windows.h>

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

RetraceSchedule Schedule;

void EndTimerPeriod() {
    timeEndPeriod(1);
}

// Under Wine a waitable timer costs two calls to its server every frame (set it, wait on it),
// while Sleep is a wait inside the program's own process that already wakes to the millisecond.
bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A high-resolution waitable timer (Windows 10 1803 and later) wakes within a fraction of a
// millisecond and needs no change to the system's timer; elsewhere, and under Wine, the
// system's timer is set to 1 ms for Sleep.
HANDLE Timer() {
    static const HANDLE timer = [] {
        HANDLE t = UnderWine() ? nullptr
                               : CreateWaitableTimerExW(nullptr, nullptr,
                                                        CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                        TIMER_ALL_ACCESS);
        if (t == nullptr) {
            timeBeginPeriod(1);
            std::atexit(EndTimerPeriod);
        }
        return t;
    }();
    return timer;
}

// Rounded up, in the timer's 100 ns or in Sleep's whole milliseconds, so that a short wait
// sleeps instead of returning at once to be asked again.
void SleepFor(std::int64_t nanoseconds) {
    if (HANDLE timer = Timer(); timer != nullptr) {
        LARGE_INTEGER due;
        due.QuadPart = -((nanoseconds + 99) / 100);
        if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
            WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0) {
            return;
        }
    }
    Sleep(static_cast<DWORD>((nanoseconds + PACING_MILLISECOND - 1) / PACING_MILLISECOND));
}

void GiveWay() {
    Sleep(0);
}

// A spin of Sleep(0) calls was most of the program's processor time under Wine, where each is
// a call to the system's scheduler: the wait sleeps to the deadline itself.
const SleepingClock Clock = {WindowsNow, SleepFor, GiveWay, 0};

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
