// Enemies, the game tick, the player's movement and shooting.
#pragma once

#include "platform/win32.h"

extern DWORD LastSpawnTime;
void GameTick();
