// The player's side: what a click hits, and the figure with its firing animation.
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "images/sprite.h"

namespace {

constexpr int DAMAGE = 50;
const int KindPoints[4] = {100, 150, 200, 0};

bool UnderClick(const EnemyRecord& enemy, int mx, int my) {
    return PointInRect(mx, my, enemy.x + 19, enemy.y, enemy.x + 42, enemy.y + 47);
}

void ShootDown(EnemyRecord& enemy) {
    Score += KindPoints[enemy.kind];
    enemy.x *= 256;
    enemy.y *= 256;
    enemy.state = Dying;
    // The fall speed, 24.8 units per frame downward.
    enemy.targetY = 500;
}

} // namespace

// An enemy already shot down is out of the fight: clicks pass through its falling body.
void PlayerShoot(int mx, int my) {
    for (EnemyRecord& enemy : Enemy) {
        if (!enemy.active || enemy.state == Dying || !UnderClick(enemy, mx, my)) {
            continue;
        }
        enemy.x -= 5;
        if (enemy.hitPoints >= DAMAGE) {
            enemy.hitPoints -= DAMAGE;
        } else {
            ShootDown(enemy);
        }
        SpawnBurst(mx, my);
    }
}

// Frames 1, 2 and 3 of the firing animation show for three frames each.
void DrawPlayer() {
    if (!Player.firing) {
        DrawSprite(Player.x, Player.y, FrameTable[1][0]);
        return;
    }
    DrawSprite(Player.x, Player.y, FrameTable[1][1 + Player.fireCounter / 3]);
    Player.fireCounter += 1;
    if (Player.fireCounter > 8) {
        Player.fireCounter = 0;
        Player.firing = 0;
    }
}
