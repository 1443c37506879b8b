// The 60 Hz retrace of the emulated mode on the backend's steady clock. Each retrace is a
// deadline exactly n/60 s after the start of the count, so no rounding accumulates; motion in
// the game is counted in frames, so this clock, not a monitor's, decides how fast it runs.
#include "platform/emulated/emulated_internal.h"

namespace {

constexpr std::int64_t SECOND = 1'000'000'000;
constexpr std::int64_t RETRACE = SECOND / 60;
// A game this far behind its retraces starts counting afresh instead of catching up.
constexpr int LATE_RETRACES = 5;

std::int64_t Deadline(const EmulatedRetrace& r) {
    return r.base + r.count * SECOND / 60;
}

} // namespace

void EmulatedScheduleRetrace(bool flipped, int flipIndex) {
    EmulatedRetrace& r = Display.retrace;
    std::int64_t now = Display.backend->now();
    if (!r.started || now > Deadline(r) + LATE_RETRACES * RETRACE) {
        r.started = true;
        r.base = now;
        r.count = 0;
    }
    ++r.count;
    r.deadline = Deadline(r);
    r.pending = true;
    r.flipped = flipped;
    r.flipIndex = flipIndex;
}

void EmulatedFinishRetrace() {
    EmulatedRetrace& r = Display.retrace;
    if (!r.pending) {
        return;
    }
    // Cleared first: the backend's retrace may run a test's code, which may call in again.
    r.pending = false;
    Display.backend->waitUntil(r.deadline);
    Display.backend->retrace(r.flipped, r.flipIndex);
}
