// The desktop backend's clock and waits for the emulated display's retraces, and the watch
// on the real present interval that gives up vsync on a monitor slower than 60 Hz.
#pragma once

#include <SDL.h>

#include <cstdint>

// Nanoseconds of the steady clock.
std::int64_t SdlNow();
// Sleeps until the deadline, which the system overshoots by some tens of microseconds;
// returns at once when it has passed.
void SdlWaitUntil(std::int64_t deadline);
// Starts measuring the presents of this renderer (null: measure only); SdlPresented follows
// each present.
void SdlStartMeasuring(SDL_Renderer* renderer);
void SdlPresented();
