// Explosion particles: bursts, gravity, removal below the screen, flickering drawing.
#include "display/display.h"
#include "game/objects.h"
#include "game/plus.h"

namespace {

constexpr int BURST_SIZE = 100;
constexpr int GRAVITY = 80;
// A particle's pixels take the palette's colours 89 to 94.
constexpr int FIRST_PARTICLE_COLOUR = 89;
constexpr int PARTICLE_COLOURS = 6;

// The generator k draws on from any state, as one multiply and add: a particle's five colours
// then come from its first state side by side instead of each waiting for the one before.
struct DrawsAhead {
    std::uint32_t multiplier;
    std::uint32_t increment;
};

constexpr DrawsAhead Ahead(int k) {
    DrawsAhead step = {1u, 0u};
    for (int i = 0; i < k; ++i) {
        step = {step.multiplier * RANDOM_MULTIPLIER,
                step.increment * RANDOM_MULTIPLIER + RANDOM_INCREMENT};
    }
    return step;
}

constexpr DrawsAhead AHEAD[5] = {Ahead(1), Ahead(2), Ahead(3), Ahead(4), Ahead(5)};

unsigned char ParticleColour(std::uint32_t state, int k) {
    return static_cast<unsigned char>(
        FIRST_PARTICLE_COLOUR +
        RandomValue(state * AHEAD[k].multiplier + AHEAD[k].increment) % PARTICLE_COLOURS);
}

// Every pixel gets a colour of its own, drawn in pixel order (centre, right, left, below,
// above), so a particle flickers from frame to frame. Takes the generator's state and
// returns it five draws on.
inline std::uint32_t PutFlickeringPlus(unsigned char* bits, int cx, int cy, std::uint32_t state) {
    PutPlus(bits, cx, cy, ParticleColour(state, 0), ParticleColour(state, 1),
            ParticleColour(state, 2), ParticleColour(state, 3), ParticleColour(state, 4));
    return state * AHEAD[4].multiplier + AHEAD[4].increment;
}

} // namespace

void SpawnBurst(int x, int y) {
    int slots[BURST_SIZE];
    int placed = TakeLowestFreeSlots(ParticleSlots, BURST_SIZE, slots);
    // In a local, which a store into a record cannot change.
    std::uint32_t random = RandomState;
    for (int i = 0; i < placed; ++i) {
        ParticleRecord& particle = Particle[slots[i]];
        int r1 = NextRandomOf(random);
        int r2 = NextRandomOf(random);
        particle.vy = -(r1 % 1000);
        particle.vx = 300 - (r2 % 1000);
        particle.active = 1;
        particle.x = PixelToFixed(x);
        particle.y = PixelToFixed(y);
    }
    RandomState = random;
}

void UpdateParticles() {
    // In locals the compiler can keep in registers: it must assume that a pixel's store may
    // change any global.
    unsigned char* bits = BackBits;
    std::uint32_t random = RandomState;
    for (int slot = 0; slot < PARTICLE_COUNT; ++slot) {
        ParticleRecord& particle = Particle[slot];
        if (!particle.active) {
            continue;
        }
        std::int32_t x = particle.x + particle.vx;
        std::int32_t y = particle.y + particle.vy;
        particle.x = x;
        particle.y = y;
        particle.vy += GRAVITY;
        if (BelowScreen(y)) {
            particle.active = 0;
            FreeSlot(ParticleSlots, slot);
        }
        random = PutFlickeringPlus(bits, FixedToPixel(x), FixedToPixel(y), random);
    }
    RandomState = random;
}

void DrawParticle(const ParticleRecord& particle) {
    RandomState = PutFlickeringPlus(BackBits, FixedToPixel(particle.x), FixedToPixel(particle.y),
                                    RandomState);
}
