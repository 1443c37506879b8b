/*
 * Puts enemies into chosen states with MakeEnemy, calls SpawnEnemy or UpdateEnemy once per frame,
 * and reads the results from the shared Enemy, Bullet, Particle and Player objects. Random numbers
 * are counted by replaying the generator, so an extra or missing draw fails a test. Many expected
 * values rest on the start values of the globals: RandomState 1, the player at (550, 200) and 20
 * lives.
 */
#include "game/game.h"
#include "tests/game/game_fixture.h"

#include <vector>

namespace {

using EnemiesTest = GameTest;

// The draws go to kind, y, targetX and targetY in that order: 41 % 100 is below 50 and gives kind
// 0, 18467 % 400 + 40 gives 107, and 6334 % 200 + 50 gives 184.
TEST_F(EnemiesTest, FirstEnemyOfEveryRun) {
    SpawnEnemy();
    const EnemyRecord& e = Enemy[0];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.x, -50);
    EXPECT_EQ(e.y, 107);
    EXPECT_EQ(e.targetX, 184);
    EXPECT_EQ(e.targetY, 140);
    EXPECT_EQ(e.hitPoints, 100);
    EXPECT_EQ(e.state, Moving);
    EXPECT_EQ(DrawsBetween(1, RandomState), 4);
}

TEST_F(EnemiesTest, SpawnWithEverySlotTakenDrawsOneNumberOnly) {
    for (EnemyRecord& e : Enemy) {
        e = MakeEnemy(1, Moving, 10, 20, 30, 40);
    }
    SpawnEnemy();
    EXPECT_EQ(DrawsBetween(1, RandomState), 1);
    for (const EnemyRecord& e : Enemy) {
        EXPECT_EQ(e.x, 10);
        EXPECT_EQ(e.kind, 1);
    }
}

TEST_F(EnemiesTest, SpawnTakesTheFirstFreeSlotAndKindsFollowTheShares) {
    int kinds[4] = {};
    for (int i = 0; i < 2000; ++i) {
        // Peeks at the draw that will pick the kind, then puts the state back so that SpawnEnemy
        // draws the same number.
        std::uint32_t before = RandomState;
        int r = NextRandom() % 100;
        RandomState = before;
        // Slot 4 is free as well, so landing in slot 2 shows that the lowest free slot is taken.
        Enemy[2].active = 0;
        Enemy[0].active = Enemy[1].active = Enemy[3].active = 1;
        SpawnEnemy();
        ASSERT_EQ(Enemy[2].active, 1);
        int kind = Enemy[2].kind;
        EXPECT_EQ(kind, r < 50 ? 0 : r < 70 ? 1 : r < 80 ? 2 : 3);
        kinds[kind] += 1;
        EXPECT_GE(Enemy[2].y, 40);
        EXPECT_LE(Enemy[2].y, 439);
        EXPECT_GE(Enemy[2].targetX, 50);
        EXPECT_LE(Enemy[2].targetX, 249);
        EXPECT_GE(Enemy[2].targetY, 40);
        EXPECT_LE(Enemy[2].targetY, 439);
    }
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_GT(kinds[kind], 0);
    }
}

// Each axis moves one pixel a frame until it meets its target, y after 100 frames and x after 150.
// 150 % 20 is 10, so the final 0 shows that arriving resets the counter.
TEST_F(EnemiesTest, WalksDiagonallyThenStraightAndStopsInThe150thFrame) {
    EnemyRecord& e = Enemy[0] = MakeEnemy(0, Moving, -50, 300, 100, 200);
    for (int frame = 1; frame <= 150; ++frame) {
        UpdateEnemy(e);
        if (frame <= 100) {
            EXPECT_EQ(e.x, -50 + frame);
            EXPECT_EQ(e.y, 300 - frame);
        } else {
            EXPECT_EQ(e.x, -50 + frame);
            EXPECT_EQ(e.y, 200);
        }
        EXPECT_EQ(e.state, frame == 150 ? Attacking : Moving) << frame;
        EXPECT_EQ(e.counter, frame == 150 ? 0 : frame % 20) << frame;
    }
}

struct Shot {
    int frame;
    BulletRecord bullet;
};

// Runs a stop of a shooter from its first frame and lists the bullets it fires.
std::vector<Shot> RunStop(int kind, int frames) {
    EnemyRecord& e = Enemy[0] = MakeEnemy(kind, Attacking, 120, 150, 120, 150);
    std::vector<Shot> shots;
    for (int frame = 1; frame <= frames; ++frame) {
        UpdateEnemy(e);
        // A bullet is copied and removed in the frame that fired it, so it is listed once, with
        // its starting position.
        for (BulletRecord& b : Bullet) {
            if (b.active) {
                shots.push_back({frame, b});
                b.active = 0;
            }
        }
        // The flags were cleared by hand, so without a rebuild the slot map could still count
        // these slots as taken.
        RebuildFreeSlots();
    }
    return shots;
}

TEST_F(EnemiesTest, Kind0FiresOnceInThe18thFrameAndWalksOn) {
    std::vector<Shot> shots = RunStop(0, 18);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].frame, 18);
    // The aim runs from (120 + 61, 150 + 19) on the enemy to (550 + 31, 200 + 31) on the player.
    EXPECT_EQ(shots[0].bullet.angle, AimAngle(181, 169, 581, 231));
    EXPECT_EQ(Enemy[0].state, Moving);
    EXPECT_EQ(Enemy[0].counter, 0);
    // New target first (two draws), then the bullet's colour.
    EXPECT_EQ(DrawsBetween(1, RandomState), 3);
    EXPECT_EQ(Enemy[0].targetX, 41 % 200 + 50);
    EXPECT_EQ(Enemy[0].targetY, 18467 % 400 + 40);
}

TEST_F(EnemiesTest, Kind1FiresSixBulletsPerStopTwoInThe80thOnOnePath) {
    std::vector<Shot> shots = RunStop(1, 80);
    ASSERT_EQ(shots.size(), 6u);
    const int frames[6] = {16, 32, 48, 64, 80, 80};
    int aim = AimAngle(181, 169, 581, 231);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shots[i].frame, frames[i]);
        EXPECT_EQ(shots[i].bullet.angle, aim);
        EXPECT_EQ(shots[i].bullet.x, 181 * 256);
        EXPECT_EQ(shots[i].bullet.y, 169 * 256);
    }
    EXPECT_EQ(Enemy[0].state, Moving);
}

TEST_F(EnemiesTest, Kind2FiresClosingSpreadPairsAndFourInItsLastFrame) {
    std::vector<Shot> shots = RunStop(2, 80);
    ASSERT_EQ(shots.size(), 12u);
    int aim = AimAngle(181, 169, 581, 231);
    auto around = [](int a) { return (a % 360 + 360) % 360; };
    const int frames[6] = {16, 32, 48, 64, 80, 80};
    // The spread closes by 8 degrees per pair, from 56 to 24; the second pair of frame 80 opens to
    // 64.
    const int spread[6] = {56, 48, 40, 32, 24, 64};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shots[2 * i].frame, frames[i]);
        EXPECT_EQ(shots[2 * i].bullet.angle, around(aim - spread[i])) << i;
        EXPECT_EQ(shots[2 * i + 1].bullet.angle, around(aim + spread[i])) << i;
    }
}

TEST_F(EnemiesTest, Kind3SwingsAroundAnOddChasePointAndStillMakesContact) {
    // The chase point is (511, 212); x starts 9 pixels short of it and far below.
    EnemyRecord& e = Enemy[0] = MakeEnemy(3, Moving, 502, 400, 0, 0);
    std::vector<int> xs;
    // x moves two pixels a frame, from 504 up to 512, so it steps over the odd 511 and swings
    // between 510 and 512, while y climbs one pixel a frame from 400 to 220. The limit of 1000
    // ends the loop if contact never comes.
    while (e.state == Moving && xs.size() < 1000) {
        UpdateEnemy(e);
        xs.push_back(e.x);
    }
    ASSERT_EQ(e.state, Attacking);
    EXPECT_EQ(e.y, 220);
    EXPECT_EQ(xs.size(), 180u);
    for (std::size_t i = 4; i < xs.size(); ++i) {
        EXPECT_EQ(xs[i], i % 2 == 0 ? 512 : 510) << i;
    }
    // In the strike it steps by one and meets the chase point.
    UpdateEnemy(e);
    EXPECT_EQ(e.x, 511);
}

TEST_F(EnemiesTest, Kind3StrikeLandsEvenWhenThePlayerHasLeft) {
    EnemyRecord& e = Enemy[0] = MakeEnemy(3, Attacking, 511, 212, 0, 0);
    UpdateEnemy(e);
    // The first update ran with the player in reach; moving the player now shows that the hit in
    // the 18th frame no longer depends on the distance.
    Player.x = 100;
    Player.y = 50;
    std::uint32_t before = RandomState;
    for (int frame = 2; frame <= 17; ++frame) {
        UpdateEnemy(e);
    }
    EXPECT_EQ(Lives, 20);
    EXPECT_EQ(e.state, Attacking);
    UpdateEnemy(e);
    EXPECT_EQ(Lives, 19);
    EXPECT_EQ(Player.x, 105);
    EXPECT_EQ(e.state, Retreating);
    EXPECT_EQ(e.counter, 0);
    EXPECT_EQ(ActiveParticles(), 100);
    EXPECT_EQ(Particle[0].x, 105 * 256);
    EXPECT_EQ(Particle[0].y, 50 * 256);
    EXPECT_EQ(DrawsBetween(before, RandomState), 2 + 200);
}

// The cases fit a step of two pixels followed by the check: 97 moves to 99 and arrives, while 96
// moves to 98 and 104 to 102, both still two away.
TEST_F(EnemiesTest, RetreatAcceptsAnXWithinOneOfTheTarget) {
    struct {
        int x;
        bool arrives;
    } cases[] = {{97, true}, {98, true}, {99, true}, {96, false}, {103, true}, {104, false}};
    for (auto c : cases) {
        EnemyRecord& e = Enemy[0] = MakeEnemy(3, Retreating, c.x, 300, 100, 300, 5);
        UpdateEnemy(e);
        EXPECT_EQ(e.state, c.arrives ? Moving : Retreating) << c.x;
        EXPECT_EQ(e.counter, c.arrives ? 0 : 6) << c.x;
    }
}

TEST_F(EnemiesTest, StatesAKindDoesNotUseChangeNothing) {
    EnemyRecord& e = Enemy[0] = MakeEnemy(1, Retreating, 10, 20, 30, 40, 7);
    EnemyRecord before = e;
    UpdateEnemy(e);
    EXPECT_EQ(e.x, before.x);
    EXPECT_EQ(e.y, before.y);
    EXPECT_EQ(e.counter, before.counter);
    EXPECT_EQ(e.state, Retreating);
}

TEST_F(EnemiesTest, FallingEnemyDriftsAcceleratesAndIsFreedAtRow481) {
    // A dying enemy keeps x and y in 1/256 pixel and uses targetY as its fall speed, which grows
    // by 50 after each move.
    EnemyRecord& e = Enemy[0] = MakeEnemy(0, Dying, 100 * 256, 470 * 256, 0, 500);
    UpdateEnemy(e);
    EXPECT_EQ(e.y, 470 * 256 + 500);
    EXPECT_EQ(e.x, 100 * 256 - 100);
    EXPECT_EQ(e.targetY, 550);
    // Row 480 stays, row 481 goes.
    e.y = 480 * 256 + 255 - 550;
    UpdateEnemy(e);
    EXPECT_EQ(e.active, 1);
    e.y = 481 * 256 - 600;
    UpdateEnemy(e);
    EXPECT_EQ(e.active, 0);
}

} // namespace
