// The player's side: what a click hits, and the figure with its firing animation.
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "images/sprite.h"

namespace {

constexpr int DAMAGE = 50;
const int KindPoints[KIND_COUNT] = {100, 150, 200, 0};
// 24.8 units per frame downward.
constexpr int FALL_START_SPEED = 500;

bool UnderClick(const EnemyRecord& enemy, int mx, int my) {
    return PointInRect(mx, my, enemy.x + CLICK_LEFT, enemy.y + CLICK_TOP, enemy.x + CLICK_RIGHT,
                       enemy.y + CLICK_BOTTOM);
}

void ShootDown(EnemyRecord& enemy) {
    Score += KindPoints[enemy.kind];
    enemy.x = PixelToFixed(enemy.x);
    enemy.y = PixelToFixed(enemy.y);
    enemy.state = Dying;
    // targetY holds the fall speed from now on.
    enemy.targetY = FALL_START_SPEED;
}

} // namespace

// An enemy already shot down is out of the fight: clicks pass through its falling body.
void PlayerShoot(int mx, int my) {
    for (EnemyRecord& enemy : Enemy) {
        if (!enemy.active || enemy.state == Dying || !UnderClick(enemy, mx, my)) {
            continue;
        }
        enemy.x -= PUSH;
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
        DrawSprite(Player.x, Player.y, FrameTable[PAGE_PLAYER][0]);
        return;
    }
    DrawSprite(Player.x, Player.y, FrameTable[PAGE_PLAYER][1 + Player.fireCounter / 3]);
    Player.fireCounter += 1;
    if (Player.fireCounter > 8) {
        Player.fireCounter = 0;
        Player.firing = 0;
    }
}

void StrikePlayer() {
    Player.x = static_cast<std::int16_t>(Player.x + PUSH);
    SpawnBurst(Player.x, Player.y);
    Lives -= 1;
}
