// Explosion particles: bursts, gravity, removal below the screen, flickering drawing.
#include "display/display.h"
#include "game/objects.h"

namespace {

constexpr int BURST_SIZE = 100;
constexpr int GRAVITY = 80;

unsigned char ParticleColour() {
    return static_cast<unsigned char>(89 + NextRandom() % 6);
}

// Row 481 or below; the low 8 bits are cleared so that row 480 still counts as on screen.
bool BelowScreen(std::int32_t y) {
    return (y & ~0xFF) > 480 * 256;
}

} // namespace

void SpawnBurst(int x, int y) {
    int remaining = BURST_SIZE;
    for (ParticleRecord& particle : Particle) {
        if (remaining == 0) {
            break;
        }
        if (particle.active) {
            continue;
        }
        int r1 = NextRandom();
        int r2 = NextRandom();
        particle.vy = -(r1 % 1000);
        particle.vx = 300 - (r2 % 1000);
        particle.active = 1;
        particle.x = x * 256;
        particle.y = y * 256;
        remaining -= 1;
    }
}

void UpdateParticles() {
    for (ParticleRecord& particle : Particle) {
        if (!particle.active) {
            continue;
        }
        particle.x += particle.vx;
        particle.y += particle.vy;
        particle.vy += GRAVITY;
        if (BelowScreen(particle.y)) {
            particle.active = 0;
        }
        DrawParticle(particle);
    }
}

// Every pixel gets a colour of its own, so a particle flickers from frame to frame. The five
// colours are drawn before the five pixels are put, in the same order: drawing does not
// touch the generator, so each pixel still gets the same number, and the generator stays in
// a register for the five draws.
void DrawParticle(const ParticleRecord& particle) {
    int cx = particle.x >> 8;
    int cy = particle.y >> 8;
    unsigned char c0 = ParticleColour();
    unsigned char c1 = ParticleColour();
    unsigned char c2 = ParticleColour();
    unsigned char c3 = ParticleColour();
    unsigned char c4 = ParticleColour();
    PutPixel(cx, cy, c0);
    PutPixel(cx + 1, cy, c1);
    PutPixel(cx - 1, cy, c2);
    PutPixel(cx, cy + 1, c3);
    PutPixel(cx, cy - 1, c4);
}
