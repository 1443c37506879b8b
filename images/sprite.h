// Transparent, clipped drawing of one stored frame into the back buffer.
#pragma once

void DrawSprite(int x, int y, int frameOffset);
