// All state of the game, with the start values a run begins with, and the two helpers the
// game logic shares.
#include "game/objects.h"
#include "game/angles.h"
#include "game/game.h"

double SinTable[360];
double CosTable[360];

PlayerRecord Player = {550, 200, 0, 0};
int Lives = 20;
int Score = 0;
EnemyRecord Enemy[ENEMY_COUNT];
BulletRecord Bullet[BULLET_COUNT];
ParticleRecord Particle[PARTICLE_COUNT];
std::uint32_t RandomState = 1;

DWORD LastSpawnTime;

bool PointInRect(int px, int py, int x1, int y1, int x2, int y2) {
    if (px < (x1 < x2 ? x1 : x2) || py < (y1 < y2 ? y1 : y2)) {
        return false;
    }
    if (px > (x1 > x2 ? x1 : x2) || py > (y1 > y2 ? y1 : y2)) {
        return false;
    }
    return true;
}
