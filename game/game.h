// Enemies, the game tick, the player's movement and shooting.
#pragma once

#include "game/objects.h"
#include "platform/win32.h"

// The millisecond clock's reading at the last spawn (or at the end of start-up).
extern DWORD LastSpawnTime;

void SpawnEnemy();
void UpdateEnemy(EnemyRecord& enemy);
void DrawEnemies();

void GameTick();
// Puts the player, the pools, lives, score, the generator, the degree tables and the spawn
// clock back to the values a run starts with.
void GameReset();
void PlayerShoot(int mx, int my);
void DrawPlayer();
