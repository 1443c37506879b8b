// Spawning the enemies and the state machines of the four kinds.
#include "game/game.h"
#include "game/objects.h"

namespace {

void WalkCounter(EnemyRecord& enemy) {
    enemy.counter += 1;
    if (enemy.counter > 19) {
        enemy.counter = 0;
    }
}

// With a step of 2 a coordinate can step over its goal and then swing around it by one.
void StepToward(std::int32_t& c, int goal, int step) {
    if (c > goal) {
        c -= step;
    } else if (c < goal) {
        c += step;
    }
}

void NewTarget(EnemyRecord& enemy) {
    enemy.targetX = NextRandom() % 200 + 50;
    enemy.targetY = NextRandom() % 400 + 40;
}

// x, y and the speed in targetY are 24.8 fixed point while the enemy falls.
void Fall(EnemyRecord& enemy) {
    enemy.y += enemy.targetY;
    enemy.targetY += 50;
    enemy.x -= 100;
    if ((enemy.y & ~0xFF) > 480 * 256) {
        enemy.active = 0;
    }
}

void Walk(EnemyRecord& enemy) {
    WalkCounter(enemy);
    StepToward(enemy.x, enemy.targetX, 1);
    StepToward(enemy.y, enemy.targetY, 1);
    if (enemy.x == enemy.targetX && enemy.y == enemy.targetY) {
        enemy.counter = 0;
        enemy.state = Attacking;
    }
}

void EndStop(EnemyRecord& enemy) {
    enemy.counter = 0;
    enemy.state = Moving;
}

void FireSpreadPair(const EnemyRecord& enemy) {
    int k = 8 - enemy.counter / 16;
    FireSpreadLeft(enemy.x, enemy.y, Player.x, Player.y, k);
    FireSpreadRight(enemy.x, enemy.y, Player.x, Player.y, k);
}

// One aimed shot in the 18th frame of the stop.
void AttackKind0(EnemyRecord& enemy) {
    enemy.counter += 1;
    if (enemy.counter > 17) {
        NewTarget(enemy);
        FireAimedBullet(enemy.x, enemy.y, Player.x, Player.y);
        EndStop(enemy);
    }
}

// Aimed shots every 16 frames for 80 frames; the 80th fires twice, since the counter is 0
// by the time of the second test.
void AttackKind1(EnemyRecord& enemy) {
    enemy.counter += 1;
    if (enemy.counter > 79) {
        NewTarget(enemy);
        FireAimedBullet(enemy.x, enemy.y, Player.x, Player.y);
        EndStop(enemy);
    }
    if (enemy.counter % 16 == 0) {
        FireAimedBullet(enemy.x, enemy.y, Player.x, Player.y);
    }
}

// Spread pairs every 16 frames, closing in as the stop goes on; the 80th frame fires a pair
// at 24 degrees and, with the counter back at 0, one at 64.
void AttackKind2(EnemyRecord& enemy) {
    enemy.counter += 1;
    if (enemy.counter > 79) {
        NewTarget(enemy);
        FireSpreadPair(enemy);
        EndStop(enemy);
    }
    if (enemy.counter % 16 == 0) {
        FireSpreadPair(enemy);
    }
}

void UpdateShooter(EnemyRecord& enemy) {
    if (enemy.state == Moving) {
        Walk(enemy);
    } else if (enemy.state == Attacking) {
        if (enemy.kind == 0) {
            AttackKind0(enemy);
        } else if (enemy.kind == 1) {
            AttackKind1(enemy);
        } else {
            AttackKind2(enemy);
        }
    }
}

void Chase(EnemyRecord& enemy) {
    WalkCounter(enemy);
    StepToward(enemy.x, Player.x - 39, 2);
    StepToward(enemy.y, Player.y + 12, 1);
    if (PointInRect(enemy.x + 75, enemy.y + 27, Player.x + 25, Player.y + 31, Player.x + 37,
                    Player.y + 47)) {
        enemy.counter = 0;
        enemy.state = Attacking;
    }
}

// The blow lands in the 18th frame whether or not the player is still in contact.
void Strike(EnemyRecord& enemy) {
    StepToward(enemy.x, Player.x - 39, 1);
    StepToward(enemy.y, Player.y + 12, 1);
    enemy.counter += 1;
    if (enemy.counter > 17) {
        NewTarget(enemy);
        Player.x = static_cast<std::int16_t>(Player.x + 5);
        SpawnBurst(Player.x, Player.y);
        Lives -= 1;
        enemy.counter = 0;
        enemy.state = Retreating;
    }
}

// Stepping by 2, x may never meet the target exactly, so within 1 counts as there.
void Retreat(EnemyRecord& enemy) {
    WalkCounter(enemy);
    StepToward(enemy.x, enemy.targetX, 2);
    StepToward(enemy.y, enemy.targetY, 1);
    if (enemy.x >= enemy.targetX - 1 && enemy.x <= enemy.targetX + 1 && enemy.y == enemy.targetY) {
        EndStop(enemy);
    }
}

void UpdateBrawler(EnemyRecord& enemy) {
    if (enemy.state == Moving) {
        Chase(enemy);
    } else if (enemy.state == Attacking) {
        Strike(enemy);
    } else if (enemy.state == Retreating) {
        Retreat(enemy);
    }
}

} // namespace

void SpawnEnemy() {
    int r = NextRandom() % 100;
    EnemyRecord* enemy = nullptr;
    for (EnemyRecord& slot : Enemy) {
        if (!slot.active) {
            enemy = &slot;
            break;
        }
    }
    if (enemy == nullptr) {
        return;
    }
    enemy->kind = r < 50 ? 0 : r < 70 ? 1 : r < 80 ? 2 : 3;
    enemy->x = -50;
    enemy->y = NextRandom() % 400 + 40;
    enemy->targetX = NextRandom() % 200 + 50;
    enemy->targetY = NextRandom() % 400 + 40;
    enemy->hitPoints = 100;
    enemy->state = Moving;
    enemy->counter = 0;
    enemy->active = 1;
}

void UpdateEnemy(EnemyRecord& enemy) {
    if (enemy.state == Dying) {
        Fall(enemy);
    } else if (enemy.kind == 3) {
        UpdateBrawler(enemy);
    } else {
        UpdateShooter(enemy);
    }
}
