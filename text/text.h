// Formatted, styled text drawn straight into the back buffer.
#pragma once

#include "platform/win32.h"

// Style flags of DrawText; only the low 8 bits count, and 0x20, 0x40 and 0x80 do nothing.
enum TextStyle : int {
    STYLE_GRADIENT = 0x01,
    STYLE_UNDERLINE = 0x02,
    STYLE_BOLD = 0x04,
    STYLE_SHADOW = 0x08,
    STYLE_OUTLINE = 0x10,
};

// The text is formatted into 100 bytes; a longer one is cut to 99 bytes, never inside a
// two-byte character.
void DrawText(int x, int y, int style, int colour, const char* format, ...) PRINTF_LIKE(5, 6);

// Style steps on GlyphBuffer: the 16-column forms work on 32 bytes, the 8-column on 16.
void OutlineGlyph16();
void OutlineGlyph8();
void ShadowGlyph16();
void ShadowGlyph8();
void BoldGlyph16();
void BoldGlyph8();

// GlyphBuffer's ink at (x, y), clipped pixel by pixel to the screen; only the low 8 bits of
// colour count. The gradient forms draw row r in colour + r, modulo 256.
void DrawGlyph16(int x, int y, int colour);
void DrawGlyph8(int x, int y, int colour);
void DrawGlyph16Gradient(int x, int y, int colour);
void DrawGlyph8Gradient(int x, int y, int colour);
