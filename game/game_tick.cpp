// One frame of the game.
#include "app/input.h"
#include "game/game.h"
#include "game/objects.h"

namespace {

constexpr DWORD SPAWN_INTERVAL = 1000;
constexpr int PLAYER_STEP = 2;

// Each key on its own, so opposite keys cancel; the figure is not held to the screen.
void MovePlayer() {
    if (IsKeyDown('W')) {
        Player.y = static_cast<std::int16_t>(Player.y - PLAYER_STEP);
    }
    if (IsKeyDown('S')) {
        Player.y = static_cast<std::int16_t>(Player.y + PLAYER_STEP);
    }
    if (IsKeyDown('A')) {
        Player.x = static_cast<std::int16_t>(Player.x - PLAYER_STEP);
    }
    if (IsKeyDown('D')) {
        Player.x = static_cast<std::int16_t>(Player.x + PLAYER_STEP);
    }
}

} // namespace

void GameTick() {
    // Unsigned, so the interval survives a wrap of the millisecond clock.
    if (timeGetTime() - LastSpawnTime > SPAWN_INTERVAL) {
        SpawnEnemy();
        LastSpawnTime = timeGetTime();
    }
    for (EnemyRecord& enemy : Enemy) {
        if (enemy.active) {
            UpdateEnemy(enemy);
        }
    }
    DrawEnemies();
    MovePlayer();
    if (LeftButton == BUTTON_CLICKED) {
        PlayerShoot(MouseX, MouseY);
        Player.firing = 1;
        Player.fireCounter = 0;
        LeftButton = BUTTON_IDLE;
    }
    DrawPlayer();
    UpdateBullets();
    UpdateParticles();
}
