// The enemies' bullets: firing, flight, the hit on the player, drawing.
#include "display/display.h"
#include "game/angles.h"
#include "game/objects.h"
#include "game/plus.h"

namespace {

constexpr int BULLET_SPEED = 512;

// The three shots differ only in the angle they give the bullet: turn degrees from the aim.
void FireBullet(int ex, int ey, int px, int py, int turn) {
    int slot = LowestFreeSlot(BulletSlots, 0);
    if (slot == BULLET_COUNT) {
        return;
    }
    BulletRecord* bullet = &Bullet[slot];
    int mx = ex + 61;
    int my = ey + 19;
    int aim = AimAngle(mx, my, px + 31, py + 31);
    int angle = ((aim + turn) % 360 + 360) % 360;
    bullet->active = 1;
    bullet->x = mx * 256;
    bullet->y = my * 256;
    bullet->angle = static_cast<std::uint16_t>(angle);
    bullet->colour = static_cast<std::uint8_t>(NextRandom() % 256);
    TakeSlot(BulletSlots, slot);
}

bool StrikesPlayer(const BulletRecord& bullet) {
    return PointInRect(bullet.x >> 8, bullet.y >> 8, Player.x + 71, Player.y + 2, Player.x + 41,
                       Player.y + 59);
}

bool OffScreen(const BulletRecord& bullet) {
    return bullet.x < 0 || bullet.x > 640 * 256 || bullet.y < 0 || bullet.y > 480 * 256;
}

} // namespace

void FireAimedBullet(int ex, int ey, int px, int py) {
    FireBullet(ex, ey, px, py, 0);
}

void FireSpreadLeft(int ex, int ey, int px, int py, int k) {
    FireBullet(ex, ey, px, py, -8 * k);
}

void FireSpreadRight(int ex, int ey, int px, int py, int k) {
    FireBullet(ex, ey, px, py, 8 * k);
}

void UpdateBullets() {
    for (int slot = 0; slot < BULLET_COUNT; ++slot) {
        BulletRecord& bullet = Bullet[slot];
        if (!bullet.active) {
            continue;
        }
        StepAlongAngle(&bullet.x, &bullet.y, bullet.angle, BULLET_SPEED);
        // The player moves at once, so the bullets after this one meet the moved figure.
        if (StrikesPlayer(bullet)) {
            Player.x = static_cast<std::int16_t>(Player.x + 5);
            SpawnBurst(Player.x, Player.y);
            Lives -= 1;
            bullet.active = 0;
        }
        if (OffScreen(bullet)) {
            bullet.active = 0;
        }
        if (!bullet.active) {
            FreeSlot(BulletSlots, slot);
        }
        // A bullet that has just struck or left is still drawn once, where it ended.
        unsigned char c = bullet.colour;
        PutPlus(BackBits, bullet.x >> 8, bullet.y >> 8, c, c, c, c, c);
    }
}
