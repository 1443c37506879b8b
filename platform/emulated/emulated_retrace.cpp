// The 60 Hz retrace of the emulated mode on the backend's steady clock, on the one schedule of
// platform/pacing.h.
#include "platform/emulated/emulated_internal.h"

void EmulatedScheduleRetrace(bool flipped, int flipIndex) {
    EmulatedRetrace& r = Display.retrace;
    r.deadline = NextRetrace(r.schedule, Display.backend->now(), false);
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
