// The desktop display's flips behind a monitor of 60, 144 or 240 Hz whose vsynced present
// blocks until its next refresh, with 2 ms of game work per frame. "fps" is the rate the
// game runs at, which must be 60 whatever the monitor; the CPU column is what a frame's
// waiting costs on the thread (the work itself sleeps), against the 16.7 ms of a frame.
#include "platform/sdl/sdl_internal.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void Flips(benchmark::State& state) {
    auto refresh = std::chrono::nanoseconds(1'000'000'000 / state.range(0));
    Clock::time_point origin = Clock::now();
    SdlStartRetraces(nullptr);
    // The first flip starts the count of retraces; every measured one then waits for its own.
    SdlWaitForRetrace();
    Clock::time_point first{}, last{};
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SdlWaitForRetrace();
        std::this_thread::sleep_until(origin + ((Clock::now() - origin) / refresh + 1) * refresh);
        SdlPresented();
        last = Clock::now();
        first = first == Clock::time_point{} ? last : first;
    }
    // Presents counted from the first to the last, so that the phase of the monitor's
    // refresh against the retraces does not show as a rate.
    double seconds = std::chrono::duration<double>(last - first).count();
    state.counters["fps"] = double(state.iterations() - 1) / seconds;
}
BENCHMARK(Flips)->ArgName("hz")->Arg(60)->Arg(144)->Arg(240)->Iterations(600)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
