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
void PlayerShoot(int mx, int my);
void DrawPlayer();
