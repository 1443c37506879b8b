// Placeholder until the game lands.
#include "game/angles.h"
#include "game/game.h"
#include "game/objects.h"

int Lives = 20;
int Score = 0;
DWORD LastSpawnTime;

void BuildTrigTables() {}
void GameTick() {}
