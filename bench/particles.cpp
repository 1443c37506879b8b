// One frame of the particle pass over a full pool of 50,000 particles on the screen (five
// pixels and five random draws each), against a plain loop that makes the same stores and
// the same draws with everything in one function.
#include "display/display.h"
#include "game/objects.h"
#include "tests/support/test_screen.h"

#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Spread over the screen, rising slowly, so one frame keeps every particle on it.
void FillPool(ParticleRecord* pool) {
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        // Positions and speeds are in 1/256 pixel. Particle 1000 starts at x 520, y 20 (37000 %
        // 640 and 20 + 11000 % 440) with vx 300, just over a pixel a frame. Rows run from 20 to
        // 459 and vy from 0 to -999, under four pixels up, so none passes the top in one frame.
        pool[i] = {1, (i * 37 % 640) * 256, (20 + i * 11 % 440) * 256, 300 - i % 1000, -(i % 1000)};
    }
}

void BM_UpdateParticles(benchmark::State& state) {
    TestScreen screen;
    static ParticleRecord start[PARTICLE_COUNT];
    FillPool(start);
    for (auto _ : state) {
        state.PauseTiming();
        // An update changes the pool, so each iteration starts again from the same copy, made
        // while the timer is paused. RebuildFreeSlots comes after it because the copy overwrites
        // the active marks directly.
        std::memcpy(Particle, start, sizeof Particle);
        RebuildFreeSlots();
        state.ResumeTiming();
        UpdateParticles();
        benchmark::DoNotOptimize(BackBits[0]);
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
}

struct PlainParticles {
    std::vector<unsigned char> active = std::vector<unsigned char>(PARTICLE_COUNT);
    std::vector<int> x = std::vector<int>(PARTICLE_COUNT), y = x, vx = x, vy = x;
};

void BM_PlainParticleLoop(benchmark::State& state) {
    TestScreen screen;
    static ParticleRecord start[PARTICLE_COUNT];
    FillPool(start);
    PlainParticles p;
    std::uint32_t random = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < PARTICLE_COUNT; ++i) {
            p.active[i] = start[i].active;
            p.x[i] = start[i].x;
            p.y[i] = start[i].y;
            p.vx[i] = start[i].vx;
            p.vy[i] = start[i].vy;
        }
        state.ResumeTiming();
        unsigned char* bits = BackBits;
        for (int i = 0; i < PARTICLE_COUNT; ++i) {
            if (!p.active[i]) {
                continue;
            }
            p.x[i] += p.vx[i];
            p.y[i] += p.vy[i];
            p.vy[i] += 80;
            // The mask drops the fraction, so a particle is retired only from row 481 on: 480 *
            // 256 + 255 masks to 480 * 256 and stays. One retired here still makes its five draws
            // this frame.
            if ((p.y[i] & ~0xFF) > 480 * 256) {
                p.active[i] = 0;
            }
            int cx = p.x[i] >> 8;
            int cy = p.y[i] >> 8;
            const int dx[5] = {0, 1, -1, 0, 0};
            const int dy[5] = {0, 0, 0, 1, -1};
            for (int k = 0; k < 5; ++k) {
                // Drawn before the screen test, so a clipped pixel uses up a number too. From the
                // seed 1 the state becomes 2745024, its upper bits give 41, and 41 % 6 = 5 makes
                // the first colour 94, the top of the range 89 to 94.
                random = random * 214013u + 2531011u;
                unsigned char colour =
                    static_cast<unsigned char>(89 + ((random >> 16) & 0x7FFF) % 6);
                int px = cx + dx[k];
                int py = cy + dy[k];
                if (px >= 0 && px < 640 && py >= 0 && py < 480) {
                    bits[RowOffset[py] + px] = colour;
                }
            }
        }
        benchmark::DoNotOptimize(bits[0]);
        benchmark::DoNotOptimize(random);
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
}

BENCHMARK(BM_UpdateParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainParticleLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Both names must match the registered cases, or no ratio is printed.
    return RunWithRatios(argc, argv, {{"BM_UpdateParticles", "BM_PlainParticleLoop"}});
}
