// The Windows programs' clock and 60 Hz. Motion in the game is counted in frames, so the flip
// rate, never the monitor's refresh, must decide how fast it runs.
#pragma once

#include <cstdint>

// The performance counter in nanoseconds.
std::int64_t WindowsNow();

// Waits until a time of WindowsNow, returning at once when it has passed: sleeps on a
// high-resolution waitable timer, or where the system has none, in whole milliseconds of
// Sleep with the system's timer at its finest.
void WindowsWaitUntil(std::int64_t deadline);

// The DirectDraw program's flip: waits for a deadline exactly 1/60 s after the one before,
// whatever the system's flip waits for. The first call, and a call more than a few deadlines
// late, start counting afresh at once instead of running a burst of frames to catch up.
void WindowsWaitForRetrace();
