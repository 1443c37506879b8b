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

// Enemies enter at the left edge at a height of the field, and their targets lie in the
// field's left part.
constexpr int ENTRY_X = -50;
constexpr int FIELD_TOP = 40;
constexpr int FIELD_HEIGHT = 400;
constexpr int TARGET_LEFT = 50;
constexpr int TARGET_WIDTH = 200;
constexpr std::int16_t START_HIT_POINTS = 100;
// A falling enemy's speed grows by FALL_GRAVITY per frame while it drifts left, in 24.8 units.
constexpr int FALL_GRAVITY = 50;
constexpr int FALL_DRIFT = 100;

void NewTarget(EnemyRecord& enemy) {
    enemy.targetX = NextRandom() % TARGET_WIDTH + TARGET_LEFT;
    enemy.targetY = NextRandom() % FIELD_HEIGHT + FIELD_TOP;
}

// x, y and the speed in targetY are 24.8 fixed point while the enemy falls.
void Fall(EnemyRecord& enemy) {
    enemy.y += enemy.targetY;
    enemy.targetY += FALL_GRAVITY;
    enemy.x -= FALL_DRIFT;
    if (BelowScreen(enemy.y)) {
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
void AttackRifleman(EnemyRecord& enemy) {
    enemy.counter += 1;
    if (enemy.counter > 17) {
        NewTarget(enemy);
        FireAimedBullet(enemy.x, enemy.y, Player.x, Player.y);
        EndStop(enemy);
    }
}

// Aimed shots every 16 frames for 80 frames; the 80th fires twice, since the counter is 0
// by the time of the second test.
void AttackHeavyGunner(EnemyRecord& enemy) {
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
void AttackSpreadGunner(EnemyRecord& enemy) {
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
        if (enemy.kind == Rifleman) {
            AttackRifleman(enemy);
        } else if (enemy.kind == HeavyGunner) {
            AttackHeavyGunner(enemy);
        } else {
            AttackSpreadGunner(enemy);
        }
    }
}

void Chase(EnemyRecord& enemy) {
    WalkCounter(enemy);
    StepToward(enemy.x, Player.x + CHASE_X, 2);
    StepToward(enemy.y, Player.y + CHASE_Y, 1);
    if (PointInRect(enemy.x + BLADE_X, enemy.y + BLADE_Y, Player.x + CONTACT_LEFT,
                    Player.y + CONTACT_TOP, Player.x + CONTACT_RIGHT, Player.y + CONTACT_BOTTOM)) {
        enemy.counter = 0;
        enemy.state = Attacking;
    }
}

// The blow lands in the 18th frame whether or not the player is still in contact.
void Strike(EnemyRecord& enemy) {
    StepToward(enemy.x, Player.x + CHASE_X, 1);
    StepToward(enemy.y, Player.y + CHASE_Y, 1);
    enemy.counter += 1;
    if (enemy.counter > 17) {
        NewTarget(enemy);
        StrikePlayer();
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

void UpdateRunner(EnemyRecord& enemy) {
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
    enemy->kind = r < 50 ? Rifleman : r < 70 ? HeavyGunner : r < 80 ? SpreadGunner : Runner;
    enemy->x = ENTRY_X;
    enemy->y = NextRandom() % FIELD_HEIGHT + FIELD_TOP;
    NewTarget(*enemy);
    enemy->hitPoints = START_HIT_POINTS;
    enemy->state = Moving;
    enemy->counter = 0;
    enemy->active = 1;
}

void UpdateEnemy(EnemyRecord& enemy) {
    if (enemy.state == Dying) {
        Fall(enemy);
    } else if (enemy.kind == Runner) {
        UpdateRunner(enemy);
    } else {
        UpdateShooter(enemy);
    }
}
