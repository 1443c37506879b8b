// The worst frame the game can make: five enemies, a full bullet pool and a full particle
// pool, the whole frame composition with the game's own art, against one memset of a frame.
#include "app/app.h"
#include "display/display.h"
#include "game/angles.h"
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "platform/headless.h"
#include "tests/support/test_screen.h"
#include "tests/support/test_support.h"
#include "text/font.h"

#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

EnemyRecord StartEnemies[ENEMY_COUNT];
BulletRecord StartBullets[BULLET_COUNT];
ParticleRecord StartParticles[PARTICLE_COUNT];

// Enemies of every kind walking, firing and striking; bullets and particles all over the
// left part of the screen, away from the figure, so none strikes it and none leaves.
void MakeWorstField() {
    const int kinds[ENEMY_COUNT] = {0, 1, 2, 3, 1};
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        EnemyRecord& e = StartEnemies[i];
        e = {};
        e.active = 1;
        e.kind = static_cast<std::uint8_t>(kinds[i]);
        e.state = i < 3 ? Attacking : Moving;
        e.counter = 15;
        e.x = 60 + 50 * i;
        e.y = 60 + 70 * i;
        e.targetX = e.x;
        e.targetY = e.y;
        e.hitPoints = 100;
    }
    for (int i = 0; i < BULLET_COUNT; ++i) {
        StartBullets[i] = {1, (20 + i * 37 % 400) * 256, (20 + i * 11 % 440) * 256,
                           static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i % 360)};
    }
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        StartParticles[i] = {1, (i * 37 % 640) * 256, (20 + i * 11 % 440) * 256, 300 - i % 1000,
                             -(i % 1000)};
    }
}

void LoadArt() {
    static TempDirectory dir;
    CopyDataDirectoryHere();
    BuildTrigTables();
    LoadFonts();
    ClearImageStore();
    LoadImageList(Cp949("이미지.txt").c_str());
}

void BM_WorstComposeFrame(benchmark::State& state) {
    LoadArt();
    if (ArenaUsed == 0) {
        state.SkipWithError("the data directory's art did not load");
        return;
    }
    MakeWorstField();
    TestScreen screen;
    HeadlessSetTime(100000);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(Enemy, StartEnemies, sizeof Enemy);
        std::memcpy(Bullet, StartBullets, sizeof Bullet);
        std::memcpy(Particle, StartParticles, sizeof Particle);
        RebuildFreeSlots();
        LastSpawnTime = HeadlessTime();
        state.ResumeTiming();
        ComposeFrame();
        benchmark::DoNotOptimize(BackBits[0]);
    }
}

void BM_MemsetOneFrame(benchmark::State& state) {
    TestScreen screen;
    for (auto _ : state) {
        std::memset(BackBits, 11, 640 * 480);
        benchmark::DoNotOptimize(BackBits[0]);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WorstComposeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemsetOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"BM_WorstComposeFrame", "BM_MemsetOneFrame"}});
}
