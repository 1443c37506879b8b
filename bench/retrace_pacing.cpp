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
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SdlWaitForRetrace();
        std::this_thread::sleep_until(origin + ((Clock::now() - origin) / refresh + 1) * refresh);
        SdlPresented();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Flips)->ArgName("hz")->Arg(60)->Arg(144)->Arg(240)->Iterations(300)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
