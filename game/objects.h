// The one game a run plays: the player, the enemy, bullet and particle pools, lives, score,
// the random generator, and the bullet and particle passes.
#pragma once

#include "display/display.h"
#include "game/slot_map.h"

#include <cstdint>

// Positions of bullets, particles and falling enemies are 24.8 fixed point, and their speeds
// are in its units per frame.
constexpr int FIXED_SHIFT = 8;
constexpr int FIXED_ONE = 1 << FIXED_SHIFT;

constexpr std::int32_t PixelToFixed(int pixel) {
    return pixel * FIXED_ONE;
}

// An arithmetic shift, which rounds toward minus infinity.
constexpr int FixedToPixel(std::int32_t value) {
    return value >> FIXED_SHIFT;
}

// Pixel row 481 or below, where falling particles and enemies are taken off: all of row 480
// still counts as on the screen.
constexpr bool BelowScreen(std::int32_t y) {
    return FixedToPixel(y) > SCREEN_HEIGHT;
}

// Points and rectangles on the sprites, relative to a sprite's position (its top-left corner);
// the rectangles include their bounds.
// Where an enemy's bullet leaves its gun, and the point of the figure it aims at.
constexpr int MUZZLE_X = 61;
constexpr int MUZZLE_Y = 19;
constexpr int AIM_X = 31;
constexpr int AIM_Y = 31;
// The figure as the bullets strike it.
constexpr int PLAYER_HIT_LEFT = 41;
constexpr int PLAYER_HIT_TOP = 2;
constexpr int PLAYER_HIT_RIGHT = 71;
constexpr int PLAYER_HIT_BOTTOM = 59;
// An enemy as a click hits it.
constexpr int CLICK_LEFT = 19;
constexpr int CLICK_TOP = 0;
constexpr int CLICK_RIGHT = 42;
constexpr int CLICK_BOTTOM = 47;
// The runner heads for the point CHASE_X, CHASE_Y from the figure's position and strikes once
// the tip of its blade touches the figure's contact rectangle.
constexpr int CHASE_X = -39;
constexpr int CHASE_Y = 12;
constexpr int BLADE_X = 75;
constexpr int BLADE_Y = 27;
constexpr int CONTACT_LEFT = 25;
constexpr int CONTACT_TOP = 31;
constexpr int CONTACT_RIGHT = 37;
constexpr int CONTACT_BOTTOM = 47;
// How far a struck figure is moved to the right, and a hit enemy to the left.
constexpr int PUSH = 5;

struct PlayerRecord {
    std::int16_t x;
    std::int16_t y;
    std::uint8_t fireCounter;
    std::uint8_t firing;
};

enum EnemyState : std::uint8_t { Moving = 0, Attacking = 1, Dying = 2, Retreating = 3 };

// The rifleman fires one aimed shot per stop, the heavy gunner six, the spread gunner pairs
// of shots beside the aim; the runner does not stop but chases the figure and strikes.
enum EnemyKind : std::uint8_t { Rifleman = 0, HeavyGunner = 1, SpreadGunner = 2, Runner = 3 };
constexpr int KIND_COUNT = 4;

struct EnemyRecord {
    std::uint8_t active;
    // Pixels; 24.8 fixed point while Dying.
    std::int32_t x;
    std::int32_t y;
    std::int32_t targetX;
    // While Dying: the fall speed, 24.8 units per frame, positive downward.
    std::int32_t targetY;
    // An EnemyKind.
    std::uint8_t kind;
    std::uint8_t counter;
    std::uint8_t state;
    std::int16_t hitPoints;
};

struct BulletRecord {
    std::uint8_t active;
    std::int32_t x;
    std::int32_t y;
    std::uint8_t colour;
    std::uint16_t angle;
};

struct ParticleRecord {
    std::uint8_t active;
    std::int32_t x;
    std::int32_t y;
    std::int32_t vx;
    std::int32_t vy;
};

constexpr int ENEMY_COUNT = 5;
constexpr int BULLET_COUNT = 1000;
constexpr int PARTICLE_COUNT = 50000;

extern PlayerRecord Player;
extern int Lives;
extern int Score;
extern EnemyRecord Enemy[ENEMY_COUNT];
extern BulletRecord Bullet[BULLET_COUNT];
extern ParticleRecord Particle[PARTICLE_COUNT];
extern std::uint32_t RandomState;
// The taken slots of the bullet and particle pools, kept by every game operation that sets or
// clears an active flag.
extern SlotMap<BULLET_COUNT> BulletSlots;
extern SlotMap<PARTICLE_COUNT> ParticleSlots;

// For code that writes the pools' active flags directly (tests, benchmarks, a reset): makes
// both slot maps agree with the flags again.
void RebuildFreeSlots();

// The generator's step: state x becomes x * RANDOM_MULTIPLIER + RANDOM_INCREMENT, mod 2^32.
constexpr std::uint32_t RANDOM_MULTIPLIER = 214013u;
constexpr std::uint32_t RANDOM_INCREMENT = 2531011u;

// The number a state of the generator gives.
constexpr int RandomValue(std::uint32_t state) {
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// One draw from the generator in state; for a loop of draws that keeps the state in a local.
inline int NextRandomOf(std::uint32_t& state) {
    state = state * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return RandomValue(state);
}

// 0 to 32767; the only source of random numbers, never reseeded. Inline, since the particle
// pass draws five numbers per particle per frame.
inline int NextRandom() {
    return NextRandomOf(RandomState);
}

// Inclusive, with the corners in either order. Inline, since the bullet pass tests every
// bullet against the figure every frame.
inline bool PointInRect(int px, int py, int x1, int y1, int x2, int y2) {
    if (px < (x1 < x2 ? x1 : x2) || py < (y1 < y2 ? y1 : y2)) {
        return false;
    }
    if (px > (x1 > x2 ? x1 : x2) || py > (y1 > y2 ? y1 : y2)) {
        return false;
    }
    return true;
}

// Enemy shots from the sprite position (ex, ey) at the player's sprite position (px, py);
// the spread shots leave 8 x k degrees beside the aim.
void FireAimedBullet(int ex, int ey, int px, int py);
void FireSpreadLeft(int ex, int ey, int px, int py, int k);
void FireSpreadRight(int ex, int ey, int px, int py, int k);
// Up to 100 particles at the pixel position (x, y).
void SpawnBurst(int x, int y);
// A bullet or a blow strikes the figure: it is pushed right, bursts and costs a life.
void StrikePlayer();
void UpdateBullets();
void UpdateParticles();
void DrawParticle(const ParticleRecord& particle);
