// One burst of 100 particles into pools that are empty, full, full but for their last 100
// slots, and full but for 30 slots spread over them, against the walk from slot 0 that a
// burst would make without the slot map (the same pools, the same slots taken).
#include "game/objects.h"

#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>

namespace {

enum Fill { Empty, Full, LastHundredFree, ThirtyFree };

void FillPool(Fill fill) {
    for (int slot = 0; slot < PARTICLE_COUNT; ++slot) {
        bool free = fill == Empty || (fill == LastHundredFree && slot >= PARTICLE_COUNT - 100) ||
                    (fill == ThirtyFree && slot % 1000 == 17 && slot < 30000);
        Particle[slot].active = free ? 0 : 1;
    }
    RebuildFreeSlots();
}

// The slots a burst takes from the pool as filled: its lowest 100 free ones.
int SlotsABurstTakes(int* taken) {
    int n = 0;
    for (int slot = 0; slot < PARTICLE_COUNT && n < 100; ++slot) {
        if (!Particle[slot].active) {
            taken[n++] = slot;
        }
    }
    return n;
}

// Frees again what a burst took, so that every burst meets the same pool; both cases pay it.
void Unburst(const int* taken, int n) {
    for (int i = 0; i < n; ++i) {
        Particle[taken[i]].active = 0;
        FreeSlot(ParticleSlots, taken[i]);
    }
}

void BM_Burst(benchmark::State& state) {
    FillPool(static_cast<Fill>(state.range(0)));
    int taken[100];
    int n = SlotsABurstTakes(taken);
    for (auto _ : state) {
        SpawnBurst(320, 240);
        benchmark::DoNotOptimize(Particle[taken[0]]);
        Unburst(taken, n);
    }
}

// The walk over the records from slot 0 that fills the same slots with the same draws.
void BM_WalkFromSlot0(benchmark::State& state) {
    FillPool(static_cast<Fill>(state.range(0)));
    int taken[100];
    int n = SlotsABurstTakes(taken);
    for (auto _ : state) {
        int placed = 0;
        for (int slot = 0; slot < PARTICLE_COUNT && placed < 100; ++slot) {
            ParticleRecord& p = Particle[slot];
            if (p.active) {
                continue;
            }
            int r1 = NextRandom();
            int r2 = NextRandom();
            p = {1, 320 * 256, 240 * 256, 300 - r2 % 1000, -(r1 % 1000)};
            placed += 1;
        }
        benchmark::DoNotOptimize(Particle[taken[0]]);
        Unburst(taken, n);
    }
}

void Fills(benchmark::internal::Benchmark* b) {
    for (Fill fill : {Empty, Full, LastHundredFree, ThirtyFree}) {
        b->Arg(fill);
    }
}

BENCHMARK(BM_Burst)->Apply(Fills)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_WalkFromSlot0)->Apply(Fills)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_Burst/0", "BM_WalkFromSlot0/0"},
                          {"BM_Burst/1", "BM_WalkFromSlot0/1"},
                          {"BM_Burst/2", "BM_WalkFromSlot0/2"},
                          {"BM_Burst/3", "BM_WalkFromSlot0/3"},
                          {"BM_Burst/1", "BM_Burst/0"}});
}
