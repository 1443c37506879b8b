// The desktop display's flips behind a monitor of 60, 144 or 240 Hz whose vsynced present
// blocks until its next refresh, with 2 ms of game work per frame, through the emulated
// DirectDraw and the desktop backend's clock and waits. "fps" is the rate the game runs at,
// which must be 60 whatever the monitor; the CPU column is what a frame's waiting costs on
// the thread (the work itself sleeps), against the 16.7 ms of a frame.
#include "platform/emulated/emulated.h"
#include "platform/sdl/sdl_pacing.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Origin;
std::chrono::nanoseconds Refresh{1'000'000'000 / 60};

// The present of a vsynced renderer: it returns at the monitor's next refresh.
void Present(bool flipped, int) {
    if (flipped) {
        std::this_thread::sleep_until(Origin + ((Clock::now() - Origin) / Refresh + 1) * Refresh);
        SdlPresented();
    }
}

const EmulatedBackend Monitor = {
    .isGameWindow = [](HWND) { return true; },
    .windowDestroyed = [] { return false; },
    .openScreen = [] { return true; },
    .closeScreen = [] {},
    .frameFlipped = [](const EmulatedFrame&) {},
    .retrace = Present,
    .now = SdlNow,
    .waitUntil = SdlWaitUntil,
};

struct Chain {
    LPDIRECTDRAW object = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
};

Chain MakeChain() {
    Chain chain;
    static int window;
    EmulatedDirectDrawCreate(Monitor, nullptr, &chain.object, nullptr);
    chain.object->SetCooperativeLevel(reinterpret_cast<HWND>(&window),
                                      DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    chain.object->SetDisplayMode(640, 480, 8);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    chain.object->CreateSurface(&desc, &chain.primary, nullptr);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    chain.primary->GetAttachedSurface(&caps, &chain.back);
    return chain;
}

// A frame of the game's loop: the flip, then the lock that waits for its retrace.
void PresentFrame(const Chain& chain) {
    chain.primary->Flip(nullptr, 0);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    chain.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    chain.back->Unlock(nullptr);
}

void Flips(benchmark::State& state) {
    Refresh = std::chrono::nanoseconds(1'000'000'000 / state.range(0));
    Origin = Clock::now();
    SdlStartMeasuring(nullptr);
    Chain chain = MakeChain();
    // The first flip starts the count of retraces; every measured one then waits for its own.
    PresentFrame(chain);
    Clock::time_point first{}, last{};
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PresentFrame(chain);
        last = Clock::now();
        first = first == Clock::time_point{} ? last : first;
    }
    chain.object->Release();
    // Presents counted from the first to the last, so that the phase of the monitor's
    // refresh against the retraces does not show as a rate.
    double seconds = std::chrono::duration<double>(last - first).count();
    state.counters["fps"] = double(state.iterations() - 1) / seconds;
}
BENCHMARK(Flips)->ArgName("hz")->Arg(60)->Arg(144)->Arg(240)->Iterations(600)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
