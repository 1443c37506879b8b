// The 60 Hz schedule and the wait for a deadline, written once for every backend that paces
// its own frames (the emulated display's retraces, the DirectDraw program's flips). Motion in
// the game is counted in frames, so this schedule, not a monitor's, decides how fast it runs.
#pragma once

#include <cstdint>

constexpr std::int64_t PACING_SECOND = 1'000'000'000;
constexpr std::int64_t PACING_MILLISECOND = 1'000'000;

// Retrace n of a count falls exactly n/60 s after its start, so no rounding accumulates.
struct RetraceSchedule {
    bool started = false;
    std::int64_t base = 0;
    long long count = 0;
};

// The deadline of the next retrace at a time `now` of a steady clock in nanoseconds. The first
// call, and a call more than a few retraces late, start the count afresh at `now` instead of
// running a burst of frames to catch up; the first retrace of a count is then `now` itself
// where firstAtOnce is true, else 1/60 s after it.
std::int64_t NextRetrace(RetraceSchedule& schedule, std::int64_t now, bool firstAtOnce);

// What a system's clock and sleeper are, for the wait.
struct SleepingClock {
    std::int64_t (*now)();
    // Sleeps at least this many nanoseconds (never less: a sleeper that rounds down would
    // turn the wait's last stretch into a spin); the system may wake the sleeper late.
    void (*sleepFor)(std::int64_t nanoseconds);
    // Gives the processor to another thread for a moment.
    void (*yield)();
    // How long before the deadline the sleep ends and the wait watches the clock instead: a
    // spin costs a core for its length, so it is kept short, or 0 where a sleeper's lateness
    // costs nothing (the schedule's deadlines are absolute, so a late wake never adds up).
    std::int64_t spin;
};

// Sleeps to the deadline, less the clock's spin, which it then spends yielding on the clock
// itself; returns at once when the deadline has passed.
void SleepThenSpin(std::int64_t deadline, const SleepingClock& clock);
