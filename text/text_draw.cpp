#include "report/report.h"
#include "text/font.h"
#include "text/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int TEXT_BUFFER_SIZE = 100;

bool OnScreenColumn(long long x) {
    return x > -16 && x < 640;
}

void DrawKoreanCharacter(int x, int y, int style, int colour, const unsigned char* code) {
    for (unsigned char& byte : GlyphBuffer) {
        byte = 0;
    }
    ComposeHangulGlyph(code);
    if (style & STYLE_OUTLINE) {
        OutlineGlyph16();
    }
    if (style & STYLE_SHADOW) {
        ShadowGlyph16();
    }
    if (style & STYLE_BOLD) {
        BoldGlyph16();
    }
    if (style & STYLE_UNDERLINE) {
        GlyphBuffer[28] = 0xFF;
        GlyphBuffer[29] = 0xFF;
    }
    if (style & STYLE_GRADIENT) {
        DrawGlyph16Gradient(x, y, colour);
    } else {
        DrawGlyph16(x, y, colour);
    }
}

void DrawSingleByteCharacter(int x, int y, int style, int colour, const unsigned char* code) {
    for (int i = 0; i < 16; ++i) {
        GlyphBuffer[i] = 0;
    }
    EnglishGlyph(code);
    if (style & STYLE_OUTLINE) {
        OutlineGlyph8();
    }
    if (style & STYLE_SHADOW) {
        ShadowGlyph8();
    }
    if (style & STYLE_BOLD) {
        BoldGlyph8();
    }
    if (style & STYLE_UNDERLINE) {
        GlyphBuffer[15] = 0xFF;
    }
    if (style & STYLE_GRADIENT) {
        DrawGlyph8Gradient(x, y, colour);
    } else {
        DrawGlyph8(x, y, colour);
    }
}

} // namespace

void DrawText(int x, int y, int style, int colour, const char* format, ...) {
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    int formatted = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (formatted < 0) {
        return;
    }
    // A text too long for the buffer loses its tail, and no half character is drawn.
    if (formatted >= TEXT_BUFFER_SIZE) {
        CutAtCharacter(text, TEXT_BUFFER_SIZE - 1);
    }

    // A lead byte in the last place pairs with the terminating zero, still inside the buffer.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = static_cast<int>(std::strlen(text));
    // The pen may run past the largest int on a text that starts far right; off the screen
    // a character draws nothing anyway.
    long long pen = x;
    int consumed = 0;
    while (consumed < length) {
        int column = OnScreenColumn(pen) ? static_cast<int>(pen) : 640;
        if (bytes[consumed] & 0x80) {
            DrawKoreanCharacter(column, y, style, colour, bytes + consumed);
            consumed += 2;
            pen += 16;
        } else {
            DrawSingleByteCharacter(column, y, style, colour, bytes + consumed);
            consumed += 1;
            pen += 8;
        }
    }
}
