#include "platform/pacing.h"

namespace {

constexpr std::int64_t RETRACE = PACING_SECOND / 60;
// A game this far behind its retraces starts counting afresh instead of catching up.
constexpr int LATE_RETRACES = 5;

std::int64_t Deadline(const RetraceSchedule& s, long long count) {
    return s.base + count * PACING_SECOND / 60;
}

} // namespace

std::int64_t NextRetrace(RetraceSchedule& schedule, std::int64_t now, bool firstAtOnce) {
    if (!schedule.started || now > Deadline(schedule, schedule.count) + LATE_RETRACES * RETRACE) {
        schedule.started = true;
        schedule.base = now;
        schedule.count = firstAtOnce ? -1 : 0;
    }
    ++schedule.count;
    return Deadline(schedule, schedule.count);
}

void SleepThenSpin(std::int64_t deadline, const SleepingClock& clock) {
    // A sleeper woken early sleeps again for what is left.
    for (std::int64_t left = deadline - clock.now(); left > clock.spin;
         left = deadline - clock.now()) {
        clock.sleepFor(left - clock.spin);
    }
    while (clock.now() < deadline) {
        clock.yield();
    }
}
