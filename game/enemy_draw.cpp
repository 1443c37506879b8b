// Drawing the enemies in depth order: lower on the screen is drawn later.
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "images/sprite.h"

namespace {

const int KindPage[KIND_COUNT] = {PAGE_RIFLEMAN, PAGE_HEAVY_GUNNER, PAGE_SPREAD_GUNNER,
                                  PAGE_RUNNER};

// A falling enemy's position is stored in 24.8 fixed point; it takes its place in the depth
// order by the pixel position where it is drawn.
int DepthX(const EnemyRecord& enemy) {
    return enemy.state == Dying ? FixedToPixel(enemy.x) : enemy.x;
}

int DepthY(const EnemyRecord& enemy) {
    return enemy.state == Dying ? FixedToPixel(enemy.y) : enemy.y;
}

// Five passes of neighbour swaps: by y, then by x among equal y, equal keys in slot order.
// Inactive slots take part and are skipped only when drawing.
void DepthOrder(int order[ENEMY_COUNT]) {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        order[i] = i;
    }
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; i < ENEMY_COUNT - 1; ++i) {
            if (DepthY(Enemy[order[i]]) > DepthY(Enemy[order[i + 1]])) {
                int swap = order[i];
                order[i] = order[i + 1];
                order[i + 1] = swap;
            }
            const EnemyRecord& a = Enemy[order[i]];
            const EnemyRecord& b = Enemy[order[i + 1]];
            if (DepthY(a) == DepthY(b) && DepthX(a) > DepthX(b)) {
                int swap = order[i];
                order[i] = order[i + 1];
                order[i + 1] = swap;
            }
        }
    }
}

// The gunners alternate their two attack frames; the rifleman and the runner show each once.
int AttackFrame(const EnemyRecord& enemy) {
    if (enemy.kind == HeavyGunner || enemy.kind == SpreadGunner) {
        return 2 + (enemy.counter / 8) % 2;
    }
    return 2 + enemy.counter / 9;
}

void DrawEnemy(const EnemyRecord& enemy) {
    const int* frames = FrameTable[KindPage[enemy.kind]];
    switch (enemy.state) {
    case Moving:
        DrawSprite(enemy.x, enemy.y, frames[enemy.counter / 10]);
        break;
    case Attacking:
        DrawSprite(enemy.x, enemy.y, frames[AttackFrame(enemy)]);
        break;
    case Dying:
        DrawSprite(FixedToPixel(enemy.x), FixedToPixel(enemy.y), frames[0]);
        break;
    case Retreating:
        if (enemy.kind == Runner) {
            DrawSprite(enemy.x, enemy.y, frames[enemy.counter / 10]);
        }
        break;
    default:
        break;
    }
}

} // namespace

void DrawEnemies() {
    int order[ENEMY_COUNT];
    DepthOrder(order);
    for (int slot : order) {
        if (Enemy[slot].active) {
            DrawEnemy(Enemy[slot]);
        }
    }
}
