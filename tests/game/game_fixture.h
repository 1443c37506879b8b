// Shared by the game tests: the tables built, counts of live objects, and the number of
// random numbers drawn between two states of the generator.
#pragma once

#include "game/angles.h"
#include "game/objects.h"
#include "platform/headless.h"

#include <cstdint>
#include <gtest/gtest.h>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { BuildTrigTables(); }
};

// Replays the generator from before until it reaches after; -1 if it does not within limit.
inline int DrawsBetween(std::uint32_t before, std::uint32_t after, int limit = 1000000) {
    std::uint32_t state = before;
    for (int draws = 0; draws <= limit; ++draws) {
        if (state == after) {
            return draws;
        }
        state = state * 214013u + 2531011u;
    }
    return -1;
}

inline int ActiveBullets() {
    int n = 0;
    for (const BulletRecord& b : Bullet) {
        n += b.active;
    }
    return n;
}

inline int ActiveParticles() {
    int n = 0;
    for (const ParticleRecord& p : Particle) {
        n += p.active;
    }
    return n;
}

inline EnemyRecord MakeEnemy(int kind, int state, int x, int y, int targetX, int targetY,
                             int counter = 0) {
    EnemyRecord e{};
    e.active = 1;
    e.kind = static_cast<std::uint8_t>(kind);
    e.state = static_cast<std::uint8_t>(state);
    e.x = x;
    e.y = y;
    e.targetX = targetX;
    e.targetY = targetY;
    e.counter = static_cast<std::uint8_t>(counter);
    e.hitPoints = 100;
    return e;
}

#include "display/display.h"
#include "tests/support/test_screen.h"
#include "tests/support/test_support.h"

#include "app/app.h"
#include "app/input.h"

#include "images/image_store.h"

#include <cstring>

// A width x height frame of one colour, stored behind what the arena holds.
inline int StoreSolidFrame(int width, int height, unsigned char colour) {
    int offset = ArenaUsed;
    std::uint32_t header = std::uint32_t(width) | std::uint32_t(height) << 16;
    std::memcpy(SpriteArena + offset, &header, 4);
    std::memset(SpriteArena + offset + 4, colour, std::size_t(width * height));
    ArenaUsed += 4 + width * height;
    return offset;
}
