// The two ways DrawSprite finds a row's opaque pixels, each as a whole DrawSprite, so that
// tests and benchmarks can hold them to the same pixels. DrawSprite itself takes the SSE2
// one where the target has SSE2 and the portable one (64-bit words) everywhere else.
#pragma once

void DrawSpritePortable(int x, int y, int frameOffset);

#if defined(__SSE2__)
void DrawSpriteSse2(int x, int y, int frameOffset);
#endif
