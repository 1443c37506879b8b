// One frame of the bullet pass over a full pool of 1,000 bullets in flight, against a plain
// loop that makes the same steps, tests and stores with everything in one function.
#include "display/display.h"
#include "game/angles.h"
#include "game/objects.h"
#include "tests/support/test_screen.h"

#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Spread over the screen in every direction, away from the figure, which stands off it.
void FillPool(BulletRecord* pool) {
    for (int i = 0; i < BULLET_COUNT; ++i) {
        // Positions are in 1/256 pixel. Columns run from 20 to 619 and rows from 20 to 449, so one
        // step of at most two pixels per axis takes no bullet past an edge; bullet 20 starts at
        // (160, 240).
        pool[i] = {1, (20 + i * 37 % 600) * 256, (20 + i * 11 % 440) * 256,
                   static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i % 360)};
    }
}

void BM_UpdateBullets(benchmark::State& state) {
    BuildTrigTables();
    TestScreen screen;
    static BulletRecord start[BULLET_COUNT];
    FillPool(start);
    Player.x = -1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from the same full pool; otherwise bullets would fly off and later
        // iterations would do less work. The copy writes the records directly, so the free slots
        // are rebuilt to match, all with the clock stopped.
        std::memcpy(Bullet, start, sizeof Bullet);
        RebuildFreeSlots();
        state.ResumeTiming();
        UpdateBullets();
        benchmark::DoNotOptimize(BackBits[0]);
    }
    // Counts bullets, not frames, so the reported rate is per bullet.
    state.SetItemsProcessed(state.iterations() * BULLET_COUNT);
}

void BM_PlainBulletLoop(benchmark::State& state) {
    BuildTrigTables();
    TestScreen screen;
    static BulletRecord start[BULLET_COUNT];
    FillPool(start);
    std::vector<unsigned char> active(BULLET_COUNT), colour(BULLET_COUNT);
    std::vector<int> x(BULLET_COUNT), y(BULLET_COUNT), angle(BULLET_COUNT);
    int playerX = -1000;
    int playerY = 200;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < BULLET_COUNT; ++i) {
            active[i] = start[i].active;
            x[i] = start[i].x;
            y[i] = start[i].y;
            colour[i] = start[i].colour;
            angle[i] = start[i].angle;
        }
        state.ResumeTiming();
        // A byte store may alias the global pointer itself; a local copy spares the loop from
        // rereading BackBits after each pixel.
        unsigned char* bits = BackBits;
        for (int i = 0; i < BULLET_COUNT; ++i) {
            if (!active[i]) {
                continue;
            }
            // 512 is two pixels in 1/256 units, and the cast truncates toward zero. Rows grow
            // downwards, so a positive cosine moves the bullet up.
            x[i] += static_cast<int>(512.0 * SinTable[angle[i]]);
            y[i] -= static_cast<int>(512.0 * CosTable[angle[i]]);
            int cx = x[i] >> 8;
            int cy = y[i] >> 8;
            // With playerX at -1000 the box covers columns -959 to -929, so the test is paid for
            // but never hits.
            if (cx >= playerX + 41 && cx <= playerX + 71 && cy >= playerY + 2 &&
                cy <= playerY + 59) {
                active[i] = 0;
            }
            if (x[i] < 0 || x[i] > 640 * 256 || y[i] < 0 || y[i] > 480 * 256) {
                active[i] = 0;
            }
            const int dx[5] = {0, 0, 0, 1, -1};
            const int dy[5] = {0, 1, -1, 0, 0};
            // Draws a five-pixel cross, clipping each pixel on its own: a bullet in column 0, away
            // from the corners, draws four. A bullet deactivated just above is still drawn this
            // frame.
            for (int k = 0; k < 5; ++k) {
                int px = cx + dx[k];
                int py = cy + dy[k];
                if (px >= 0 && px < 640 && py >= 0 && py < 480) {
                    bits[RowOffset[py] + px] = colour[i];
                }
            }
        }
        benchmark::DoNotOptimize(bits[0]);
    }
    state.SetItemsProcessed(state.iterations() * BULLET_COUNT);
}

BENCHMARK(BM_UpdateBullets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBulletLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"BM_UpdateBullets", "BM_PlainBulletLoop"}});
}
