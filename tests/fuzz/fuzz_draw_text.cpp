// DrawText's walk over arbitrary bytes: lead bytes anywhere (also last), texts longer than the
// buffer given as a "%s" argument and as a format without conversions, any pen position,
// style and colour. The back buffer is wider than the screen so that a write past column 639
// or outside the rows shows.
#include "tests/support/test_screen.h"
#include "text/font.h"
#include "text/text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void FillFonts() {
    unsigned char* stores = reinterpret_cast<unsigned char*>(&HangulFont);
    for (std::size_t i = 0; i < sizeof HangulFont; ++i) {
        stores[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    for (int c = 0; c < 128; ++c) {
        for (int r = 0; r < 16; ++r) {
            EnglishFont[c][r] = static_cast<unsigned char>(c * 13 + r * 7);
        }
    }
}

int ReadInt(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) {
        value = value << 8 | *data;
    }
    return static_cast<int>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TestScreen* screen = [] {
        FillFonts();
        return new TestScreen(704);
    }();
    if (size < 1) {
        return 0;
    }
    int mode = data[0];
    ++data;
    --size;
    // Small positions most of the time, so that the glyphs land on and around the screen.
    int x = ReadInt(data, size);
    int y = ReadInt(data, size);
    if ((mode & 0x80) == 0) {
        x = x % 800 - 80;
        y = y % 560 - 40;
    }
    int style = ReadInt(data, size);
    int colour = ReadInt(data, size);
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, std::strlen(text.c_str()));
    if (mode & 1) {
        // A format without conversions: every '%' becomes a plain byte.
        for (char& c : text) {
            if (c == '%') {
                c = '!';
            }
        }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        DrawText(x, y, style, colour, text.c_str());
#pragma GCC diagnostic pop
    } else {
        DrawText(x, y, style, colour, "%s", text.c_str());
    }
    if (!screen->paddingUntouched()) {
        std::abort();
    }
    return 0;
}
