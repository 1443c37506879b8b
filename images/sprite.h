// Transparent, clipped drawing of one stored frame into the back buffer.
#pragma once

// Draws the frame at arena offset frameOffset with its top-left pixel at (x, y), clipped to
// the 640 x 480 screen; pixels of TRANSPARENT_INDEX are not drawn. An offset whose frame does
// not lie wholly inside the arena, or a missing back buffer, draws nothing.
void DrawSprite(int x, int y, int frameOffset);
