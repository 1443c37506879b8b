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
    int mx = ex + MUZZLE_X;
    int my = ey + MUZZLE_Y;
    int aim = AimAngle(mx, my, px + AIM_X, py + AIM_Y);
    int angle = ((aim + turn) % 360 + 360) % 360;
    bullet->active = 1;
    bullet->x = PixelToFixed(mx);
    bullet->y = PixelToFixed(my);
    bullet->angle = static_cast<std::uint16_t>(angle);
    bullet->colour = static_cast<std::uint8_t>(NextRandom() % 256);
    TakeSlot(BulletSlots, slot);
}

bool StrikesPlayer(const BulletRecord& bullet) {
    return PointInRect(FixedToPixel(bullet.x), FixedToPixel(bullet.y), Player.x + PLAYER_HIT_RIGHT,
                       Player.y + PLAYER_HIT_TOP, Player.x + PLAYER_HIT_LEFT,
                       Player.y + PLAYER_HIT_BOTTOM);
}

bool OffScreen(const BulletRecord& bullet) {
    return bullet.x < 0 || bullet.x > PixelToFixed(SCREEN_WIDTH) || bullet.y < 0 ||
           bullet.y > PixelToFixed(SCREEN_HEIGHT);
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
            StrikePlayer();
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
        PutPlus(BackBits, FixedToPixel(bullet.x), FixedToPixel(bullet.y), c, c, c, c, c);
    }
}
