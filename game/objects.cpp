// All state of the game, with the start values a run begins with.
#include "game/objects.h"
#include "game/angles.h"
#include "game/game.h"

#include <cstring>

double SinTable[360];
double CosTable[360];

PlayerRecord Player = {550, 200, 0, 0};
int Lives = 20;
int Score = 0;
EnemyRecord Enemy[ENEMY_COUNT];
BulletRecord Bullet[BULLET_COUNT];
ParticleRecord Particle[PARTICLE_COUNT];
std::uint32_t RandomState = 1;
SlotMap<BULLET_COUNT> BulletSlots;
SlotMap<PARTICLE_COUNT> ParticleSlots;

void RebuildFreeSlots() {
    RebuildSlotMap(BulletSlots, Bullet);
    RebuildSlotMap(ParticleSlots, Particle);
}

DWORD LastSpawnTime;

// Zeroes the degree tables too, so BuildTrigTables must run again before anything is aimed or
// moved along an angle.
void GameReset() {
    std::memset(SinTable, 0, sizeof SinTable);
    std::memset(CosTable, 0, sizeof CosTable);
    Player = {550, 200, 0, 0};
    Lives = 20;
    Score = 0;
    std::memset(Enemy, 0, sizeof Enemy);
    std::memset(Bullet, 0, sizeof Bullet);
    std::memset(Particle, 0, sizeof Particle);
    BulletSlots = {};
    ParticleSlots = {};
    // From state 1 the first draw is always 41: 214013 + 2531011 = 2745024, shifted right by 16.
    RandomState = 1;
    // Left at 0, the next tick spawns at once if the clock reads over 1000 ms.
    LastSpawnTime = 0;
}
