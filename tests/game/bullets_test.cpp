/*
 * Checks how bullets move, leave the screen, strike the player's figure, are drawn and are fired,
 * by setting the game's global state and running UpdateBullets or one of the firing functions.
 * Positions are held in 1/256 pixel and one step is 512 units, or 2 pixels, so the tests place a
 * bullet one step short of where it should end. They write to the pool directly, so the list of
 * free slots must be rebuilt before anything is fired.
 */
#include "tests/game/game_fixture.h"

namespace {

using BulletsTest = GameTest;

// Overwrites the slot whatever it held and returns a reference into the pool, so a test can adjust
// the bullet before the update and read it afterwards.
BulletRecord& PlaceBullet(int slot, int x, int y, int angle, int colour = 33) {
    BulletRecord& b = Bullet[slot];
    b.active = 1;
    b.x = x;
    b.y = y;
    b.angle = static_cast<std::uint16_t>(angle);
    b.colour = static_cast<std::uint8_t>(colour);
    RebuildFreeSlots();
    return b;
}

// x and y are where the bullet stands after the step. Both ends are inclusive: 163840 is 640 * 256
// and 122880 is 480 * 256, so a bullet exactly on column 640 or row 480 stays and one unit further
// removes it.
struct BoundsCase {
    int x, y, angle;
    bool stays;
};

// Angle 0 moves y only and angle 90 moves x only, so the other coordinate lands as given.
const BoundsCase BoundsCases[] = {
    {163840, 50000, 0, true},  {163841, 50000, 0, false},  {0, 50000, 0, true},
    {-1, 50000, 0, false},     {50000, 0, 90, true},       {50000, -1, 90, false},
    {50000, 122880, 90, true}, {50000, 122881, 90, false},
};

TEST_F(BulletsTest, ScreenBoundsInFixedPoint) {
    // Moves the figure out of the bullets' way, so that a bullet can go inactive only by leaving
    // the screen.
    Player.x = -2000;
    for (const BoundsCase& c : BoundsCases) {
        // Starts one step back: for angle 0 a y of 50512 ends at 50000. The case x = 0 at angle 90
        // starts at -512 and still stays, so the bounds apply after the move.
        BulletRecord& b = PlaceBullet(0, c.x, c.y + (c.angle == 0 ? 512 : 0), c.angle);
        if (c.angle == 90) {
            b.x -= 512;
        }
        UpdateBullets();
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.active, c.stays ? 1 : 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(Lives, 20);
}

// Inside the hit rectangle after one step of angle 180 (2 pixels down).
void AimIntoPlayer(int slot) {
    PlaceBullet(slot, (Player.x + 50) * 256, (Player.y + 20) * 256, 180);
}

TEST_F(BulletsTest, StrikeCostsALifePushesTheFigureAndBurstsAtIt) {
    AimIntoPlayer(0);
    UpdateBullets();
    EXPECT_EQ(Bullet[0].active, 0);
    EXPECT_EQ(Lives, 19);
    EXPECT_EQ(Player.x, 555);
    EXPECT_EQ(ActiveParticles(), 100);
    // The figure is pushed from 550 to 555 before the burst is placed, so the particles start at
    // the new position.
    EXPECT_EQ(Particle[0].x, 555 * 256);
    EXPECT_EQ(Particle[0].y, 200 * 256);
}

// Both bullets are aimed while the figure is at 550. The first strike pushes it to 555, and the
// second bullet must still hit it there. Lives goes from 1 to -1, so the pass does not stop at
// zero.
TEST_F(BulletsTest, TwoStrikesInOneFrameCostTwoLivesAndTenPixels) {
    Lives = 1;
    AimIntoPlayer(3);
    AimIntoPlayer(7);
    UpdateBullets();
    EXPECT_EQ(Lives, -1);
    EXPECT_EQ(Player.x, 560);
    EXPECT_EQ(ActiveParticles(), 200);
    EXPECT_EQ(Particle[100].x, 560 * 256);
}

// 32766 + 5 is 32771, which wraps to -32765. The bullet is far to the right of the screen here,
// yet the strike still costs a life.
TEST_F(BulletsTest, PushWrapsAsSigned16Bit) {
    Player.x = 32766;
    AimIntoPlayer(0);
    UpdateBullets();
    EXPECT_EQ(Player.x, -32765);
    EXPECT_EQ(Lives, 19);
}

TEST_F(BulletsTest, StrikingBulletIsDrawnOnceMoreWhereItStruck) {
    TestScreen screen;
    PlaceBullet(0, 300 * 256, 100 * 256, 180, 77);
    Player.x = 300 - 50;
    Player.y = 102 - 20;
    UpdateBullets();
    ASSERT_EQ(Bullet[0].active, 0);
    ASSERT_EQ(Lives, 19);
    const int plus[5][2] = {{300, 102}, {300, 103}, {300, 101}, {301, 102}, {299, 102}};
    for (const auto& p : plus) {
        EXPECT_EQ(screen.at(p[0], p[1]), 77) << p[0] << "," << p[1];
    }
    // Five changed pixels in all also means that UpdateBullets does not draw the burst.
    EXPECT_EQ(screen.changedPixels(), 5);
}

// The muzzle is the shooter's position plus (61, 19) and the aim point is the target plus (31,
// 31): 100, 50 gives 161, 69 and 550, 200 gives 581, 231.
TEST_F(BulletsTest, FiringFillsTheFirstFreeSlotFromTheMuzzle) {
    Bullet[0].active = 1;
    RebuildFreeSlots();
    std::uint32_t before = RandomState;
    FireAimedBullet(100, 50, 550, 200);
    EXPECT_EQ(DrawsBetween(before, RandomState), 1);
    const BulletRecord& b = Bullet[1];
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.x, 161 * 256);
    EXPECT_EQ(b.y, 69 * 256);
    EXPECT_EQ(b.angle, AimAngle(161, 69, 581, 231));
    EXPECT_EQ(b.colour, 41);
}

TEST_F(BulletsTest, FullPoolDrawsNoRandomNumber) {
    for (BulletRecord& b : Bullet) {
        b.active = 1;
        // Angle 5 marks each bullet, so an overwritten slot would show up below.
        b.angle = 5;
    }
    RebuildFreeSlots();
    std::uint32_t before = RandomState;
    FireAimedBullet(100, 50, 550, 200);
    FireSpreadLeft(100, 50, 550, 200, 3);
    FireSpreadRight(100, 50, 550, 200, 3);
    EXPECT_EQ(RandomState, before);
    for (const BulletRecord& b : Bullet) {
        ASSERT_EQ(b.angle, 5);
    }
}

// The shots take slots 0, 1 and 2 in call order. With the argument 8 each spread turns 64 degrees
// from the aim: 10 - 64 is -54, which wraps to 306, and 10 + 64 is 74.
TEST_F(BulletsTest, SpreadShotsTurnEitherWayAroundTheCircle) {
    // From (0, 0) the muzzle is (61, 19); the aim point (76, -81) lies at 10 degrees.
    ASSERT_EQ(AimAngle(61, 19, 76, -81), 10);
    FireSpreadLeft(0, 0, 45, -112, 8);
    FireSpreadRight(0, 0, 45, -112, 8);
    FireAimedBullet(0, 0, 45, -112);
    EXPECT_EQ(Bullet[0].angle, 306);
    EXPECT_EQ(Bullet[1].angle, 74);
    EXPECT_EQ(Bullet[2].angle, 10);
}

// The pass keeps the pool's free slots: a bullet that leaves the screen or strikes the figure
// gives its slot back to the next shot, and one in flight keeps its own.
TEST_F(BulletsTest, RemovedBulletsFreeTheirSlotsForTheNextShots) {
    PlaceBullet(0, 50000, 0, 0);
    PlaceBullet(1, 50000, 50000, 0);
    AimIntoPlayer(2);
    // The free slots are not rebuilt after this call, since the pass itself has to give back slots
    // 0 and 2.
    UpdateBullets();
    ASSERT_EQ(ActiveBullets(), 1);
    FireAimedBullet(100, 50, 550, 200);
    FireAimedBullet(100, 50, 550, 200);
    FireAimedBullet(100, 50, 550, 200);
    for (int slot : {0, 2, 3}) {
        EXPECT_EQ(Bullet[slot].x, 161 * 256) << slot;
    }
    EXPECT_EQ(Bullet[1].x, 50000);
}

// A bullet's plus at the edges of the screen puts only its pixels on the screen.
TEST_F(BulletsTest, PlusAtTheScreenEdgesIsClippedPixelByPixel) {
    Player.x = -2000;
    const int columns[] = {0, 1, 638, 639, 640};
    const int rows[] = {0, 1, 478, 479, 480};
    const int plus[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int cx : columns) {
        for (int cy : rows) {
            TestScreen screen(704);
            // Angle 90 steps 2 pixels right, so the bullet ends at (cx, cy).
            PlaceBullet(0, (cx - 2) * 256, cy * 256, 90, 77);
            UpdateBullets();
            // Counts the plus's pixels that lie on the screen: 3 at (0, 0), 1 at (640, 0) and none
            // at (640, 480). A centre on column 640 is still in flight and paints column 639.
            int onScreen = 0;
            for (const auto& d : plus) {
                int x = cx + d[0];
                int y = cy + d[1];
                if (x >= 0 && x < 640 && y >= 0 && y < 480) {
                    onScreen += 1;
                    EXPECT_EQ(screen.at(x, y), 77) << cx << "," << cy << " pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(screen.changedPixels(), onScreen) << cx << "," << cy;
            EXPECT_TRUE(screen.paddingUntouched()) << cx << "," << cy;
        }
    }
}

} // namespace
