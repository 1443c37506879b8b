#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "text/text.h"

#include <cstring>

int ScrollOffset[2] = {0, 20};

namespace {

constexpr unsigned char SKY_COLOUR = 11;
constexpr int HUD_COLOUR = 24;

// Two copies a screen's width apart cover the screen at every offset; at 0 one copy covers
// it.
void DrawGroundStrip(int offset, int y) {
    if (offset == 0) {
        DrawSprite(0, y, FrameTable[PAGE_GROUND][0]);
        return;
    }
    DrawSprite(-offset, y, FrameTable[PAGE_GROUND][0]);
    DrawSprite(SCREEN_WIDTH - offset, y, FrameTable[PAGE_GROUND][0]);
}

} // namespace

void ComposeFrame() {
    ScrollOffset[0] += 8;
    ScrollOffset[1] += 5;
    for (int& offset : ScrollOffset) {
        if (offset >= SCREEN_WIDTH) {
            offset -= SCREEN_WIDTH;
        }
    }
    ClearFrame(SKY_COLOUR);
    DrawGroundStrip(ScrollOffset[1], 364);
    GameTick();
    DrawGroundStrip(ScrollOffset[0], 394);
    DrawScore();
    for (int i = 0; i <= Lives - 2; ++i) {
        DrawSprite(10 + 5 * i, 10, FrameTable[PAGE_HUD][FRAME_LIFE_ICON]);
    }
    DrawText(180, 460, 0, HUD_COLOUR, "Esc push == Exit Mouse Click == Fire");
    DrawSprite(MouseX - 6, MouseY - 6, FrameTable[PAGE_HUD][FRAME_CROSS_HAIR]);
}

void DrawScore() {
    char text[100];
    wsprintfA(text, "SCORE :%d", Score);
    // Single-byte characters are 8 pixels wide, so the right edge stays 10 pixels in from the
    // screen's.
    int x = SCREEN_WIDTH - 10 - 8 * static_cast<int>(std::strlen(text));
    DrawText(x, 10, 0, HUD_COLOUR, "%s", text);
}
