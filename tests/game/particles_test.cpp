#include "tests/game/game_fixture.h"

namespace {

using ParticlesTest = GameTest;

ParticleRecord& PlaceParticle(int slot, int x, int y, int vx, int vy) {
    ParticleRecord& p = Particle[slot];
    p = {1, x, y, vx, vy};
    RebuildFreeSlots();
    return p;
}

TEST_F(ParticlesTest, RemovedOnlyBelowRow480) {
    struct {
        int y;
        bool stays;
    } cases[] = {{480 * 256 + 255, true}, {481 * 256, false}, {-5000 * 256, true}};
    for (auto c : cases) {
        // vy is -80 so that gravity brings it back to 0 and y lands where it started.
        ParticleRecord& p = PlaceParticle(0, -900 * 256, c.y + 80, 0, -80);
        UpdateParticles();
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.vy, 0);
        EXPECT_EQ(p.active, c.stays ? 1 : 0) << c.y;
    }
}

TEST_F(ParticlesTest, MotionAndGravity) {
    ParticleRecord& p = PlaceParticle(4, 1000, 2000, -300, -500);
    UpdateParticles();
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, 1500);
    EXPECT_EQ(p.vy, -420);
}

TEST_F(ParticlesTest, BurstTakesTwoDrawsPerParticle) {
    SpawnBurst(10, 20);
    EXPECT_EQ(ActiveParticles(), 100);
    // The first two draws are 41 and 18467.
    EXPECT_EQ(Particle[0].vy, -41);
    EXPECT_EQ(Particle[0].vx, 300 - 467);
    EXPECT_EQ(Particle[0].x, 10 * 256);
    EXPECT_EQ(Particle[0].y, 20 * 256);
    EXPECT_EQ(Particle[100].active, 0);
}

TEST_F(ParticlesTest, BurstIntoThirtyFreeSlotsPlacesThirtyAndDrawsSixty) {
    for (ParticleRecord& p : Particle) {
        p.active = 1;
    }
    for (int i = 0; i < 30; ++i) {
        Particle[i * 1000 + 17].active = 0;
    }
    RebuildFreeSlots();
    std::uint32_t before = RandomState;
    SpawnBurst(5, 5);
    EXPECT_EQ(DrawsBetween(before, RandomState), 60);
    EXPECT_EQ(ActiveParticles(), PARTICLE_COUNT);
    EXPECT_EQ(Particle[29017].x, 5 * 256);
}

TEST_F(ParticlesTest, BurstSkipsTakenSlots) {
    Particle[0].active = 1;
    Particle[0].x = 12345;
    Particle[2].active = 1;
    RebuildFreeSlots();
    SpawnBurst(1, 1);
    EXPECT_EQ(Particle[0].x, 12345);
    EXPECT_EQ(Particle[1].x, 256);
    EXPECT_EQ(Particle[102].active, 0);
    EXPECT_EQ(Particle[101].active, 1);
}

// The pass keeps the pool's free slots: a particle that falls below the screen gives its slot
// back to the next burst, which fills it before the slots after the pool's live ones.
TEST_F(ParticlesTest, FallenParticlesFreeTheirSlotsForTheNextBurst) {
    SpawnBurst(100, 100);
    PlaceParticle(40, 0, 481 * 256, 0, 0);
    PlaceParticle(70, 0, 481 * 256, 0, 0);
    UpdateParticles();
    ASSERT_EQ(ActiveParticles(), 98);
    SpawnBurst(7, 7);
    EXPECT_EQ(Particle[40].x, 7 * 256);
    EXPECT_EQ(Particle[70].x, 7 * 256);
    EXPECT_EQ(Particle[197].x, 7 * 256);
    EXPECT_EQ(Particle[198].active, 0);
}

TEST_F(ParticlesTest, EachParticleDrawsFiveFlickeringPixelsAlsoWhenRemoved) {
    PlaceParticle(0, 100 * 256, 100 * 256, 0, 0);
    PlaceParticle(1, 200 * 256, 481 * 256, 0, 0);
    std::uint32_t before = RandomState;
    TestScreen screen;
    UpdateParticles();
    EXPECT_EQ(Particle[1].active, 0);
    EXPECT_EQ(DrawsBetween(before, RandomState), 10);
    // The draws in pixel order: centre, right, left, below, above.
    RandomState = before;
    const int plus[5][2] = {{100, 100}, {101, 100}, {99, 100}, {100, 101}, {100, 99}};
    for (const auto& p : plus) {
        EXPECT_EQ(screen.at(p[0], p[1]), 89 + NextRandom() % 6) << p[0] << "," << p[1];
    }
    // The removed one is drawn on rows 480 to 482, all below the screen.
    EXPECT_EQ(screen.changedPixels(), 5);
}

// One particle at each place where its plus meets an edge of the screen (and one just inside
// and one wholly off it) draws exactly the pixels of it that are on the screen, each with the
// colour of its own draw, on a back buffer wider than the screen.
TEST_F(ParticlesTest, PlusAtTheScreenEdgesIsClippedPixelByPixel) {
    const int columns[] = {-2, -1, 0, 1, 2, 320, 637, 638, 639, 640, 641};
    const int rows[] = {-2, -1, 0, 1, 2, 240, 477, 478, 479, 480};
    const int plus[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int cx : columns) {
        for (int cy : rows) {
            TestScreen screen(704);
            PlaceParticle(0, cx * 256, cy * 256 + 80, 0, -80);
            std::uint32_t before = RandomState;
            UpdateParticles();
            ASSERT_EQ(DrawsBetween(before, RandomState), 5);
            RandomState = before;
            int onScreen = 0;
            for (const auto& d : plus) {
                int x = cx + d[0];
                int y = cy + d[1];
                int colour = 89 + NextRandom() % 6;
                if (x >= 0 && x < 640 && y >= 0 && y < 480) {
                    onScreen += 1;
                    EXPECT_EQ(screen.at(x, y), colour)
                        << cx << "," << cy << " pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(screen.changedPixels(), onScreen) << cx << "," << cy;
            EXPECT_TRUE(screen.paddingUntouched()) << cx << "," << cy;
        }
    }
}

} // namespace
