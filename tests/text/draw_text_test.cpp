#include "display/display.h"
#include "tests/text/glyph_fixture.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int COLOUR = 24;

// The Johab code of ㄱ + ㅏ without a final: initial glyph 1 of set 0 and medial glyph 1 of set 0.
const char GaCode[] = "\x88\x61";

class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() { ClearFonts(); }
    TestScreen screen{704};
};

struct StyleCase {
    const char* name;
    int style;
    std::array<std::uint8_t, 16> rows;
};

// The pixels of a cell in the colours of a gradient: row r in colour + r.
Cell GradientInkAt(const TestScreen& screen, int x, int y, int colour) {
    Cell cell{};
    for (int r = 0; r < 16; ++r) {
        cell[std::size_t(r)] = InkAt(screen, x, y, colour + r)[std::size_t(r)];
    }
    return cell;
}

// An 8-column glyph whose only ink is column 3 of row 5, in every style and every combination
// with bold: outline, then shadow, then bold, then the underline.
TEST_F(DrawTextTest, StylesReshapeASingleByteGlyphAsWorkedOut) {
    const StyleCase cases[] = {
        {"plain", 0, {0, 0, 0, 0, 0, 0x10}},
        {"bold", STYLE_BOLD, {0, 0, 0, 0, 0, 0x30}},
        {"shadow", STYLE_SHADOW, {0, 0, 0, 0, 0, 0x08, 0x10}},
        {"outline", STYLE_OUTLINE, {0, 0, 0, 0, 0x10, 0x28, 0x10}},
        {"underline", STYLE_UNDERLINE, {0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"outline and bold", STYLE_OUTLINE | STYLE_BOLD, {0, 0, 0, 0, 0x30, 0x78, 0x30}},
        {"shadow and bold", STYLE_SHADOW | STYLE_BOLD, {0, 0, 0, 0, 0, 0x18, 0x30}},
        {"bold and underline",
         STYLE_BOLD | STYLE_UNDERLINE,
         {0, 0, 0, 0, 0, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"outline, shadow and bold",
         STYLE_OUTLINE | STYLE_SHADOW | STYLE_BOLD,
         {0, 0, 0, 0, 0x18, 0x3C, 0x78, 0x30}},
        {"outline, bold and underline",
         STYLE_OUTLINE | STYLE_BOLD | STYLE_UNDERLINE,
         {0, 0, 0, 0, 0x30, 0x78, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"gradient and bold", STYLE_GRADIENT | STYLE_BOLD, {0, 0, 0, 0, 0, 0x30}},
        {"every style", 0x1F, {0, 0, 0, 0, 0x18, 0x3C, 0x78, 0x30, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"no-effect bits", 0xE0, {0, 0, 0, 0, 0, 0x10}},
        {"only the low 8 bits", 0x100 | STYLE_BOLD, {0, 0, 0, 0, 0, 0x30}},
    };
    EnglishFont['A'][5] = 0x10;
    int x = 0;
    for (const StyleCase& c : cases) {
        DrawText(x, 100, c.style, COLOUR, "A");
        Cell ink = (c.style & STYLE_GRADIENT) ? GradientInkAt(screen, x, 100, COLOUR)
                                              : InkAt(screen, x, 100, COLOUR);
        EXPECT_EQ(ink, Cell8(c.rows.data())) << c.name;
        x += 40;
    }
}

// Bars at columns 7 and 9 of a Korean row run together in bold, into columns 6 to 9: each
// half of the row is widened on its own.
TEST_F(DrawTextTest, BoldOfAKoreanGlyphWidensEachHalfOnItsOwn) {
    HangulFont.initials[0][1][10] = 0x01;
    HangulFont.initials[0][1][11] = 0x40;
    DrawText(300, 100, STYLE_BOLD, COLOUR, "%s", GaCode);
    unsigned char expected[32] = {};
    expected[10] = 0x03;
    expected[11] = 0xC0;
    EXPECT_EQ(InkAt(screen, 300, 100, COLOUR), Cell16(expected));
}

TEST_F(DrawTextTest, OutlineOfAKoreanGlyphStopsAtTheByteBoundary) {
    HangulFont.initials[0][1][11] = 0x80; // column 8 of row 5
    DrawText(100, 100, STYLE_OUTLINE, COLOUR, "%s", GaCode);
    unsigned char expected[32] = {};
    expected[9] = 0x80;  // column 8, row 4
    expected[11] = 0x40; // column 9, row 5; column 7 lies in the other byte
    expected[13] = 0x80; // column 8, row 6
    EXPECT_EQ(InkAt(screen, 100, 100, COLOUR), Cell16(expected));

    DrawText(200, 100, STYLE_BOLD, COLOUR, "%s", GaCode);
    EXPECT_EQ(InkAt(screen, 200, 100, COLOUR), Cell16(HangulFont.initials[0][1]));
}

TEST_F(DrawTextTest, StylesOnAKoreanGlyphKeepBothHalvesApart) {
    // Ink at the left edge of the right byte and the right edge of the left byte of row 7.
    HangulFont.initials[0][1][14] = 0x01;
    HangulFont.initials[0][1][15] = 0x80;
    DrawText(0, 0, STYLE_SHADOW, COLOUR, "%s", GaCode);
    unsigned char shadow[32] = {};
    shadow[15] = 0x40; // right of column 8; nothing passes from column 7 into column 8
    shadow[16] = 0x01;
    shadow[17] = 0x80;
    EXPECT_EQ(InkAt(screen, 0, 0, COLOUR), Cell16(shadow));

    DrawText(40, 0, STYLE_BOLD | STYLE_UNDERLINE, COLOUR, "%s", GaCode);
    unsigned char bold[32] = {};
    bold[14] = 0x03; // column 7 inks column 6; column 8 has no left neighbour in its byte
    bold[15] = 0x80;
    bold[28] = bold[29] = 0xFF; // the underline of a Korean glyph is row 14
    EXPECT_EQ(InkAt(screen, 40, 0, COLOUR), Cell16(bold));
}

TEST_F(DrawTextTest, ShadowAndOutlineDrawNoneOfTheGlyphsOwnInk) {
    for (int r = 2; r < 12; ++r) {
        EnglishFont['#'][r] = 0x3C;
    }
    for (int style : {int(STYLE_SHADOW), int(STYLE_OUTLINE)}) {
        TestScreen fresh(640);
        DrawText(50, 50, style, COLOUR, "#");
        Cell ink = InkAt(fresh, 50, 50, COLOUR);
        Cell own = Cell8(EnglishFont['#']);
        for (int r = 0; r < 16; ++r) {
            EXPECT_EQ(ink[std::size_t(r)] & own[std::size_t(r)], 0) << style << " row " << r;
        }
        EXPECT_GT(fresh.changedPixels(), 0);
    }
}

TEST_F(DrawTextTest, GradientColoursRiseByRowAndWrapPast255) {
    for (int r = 0; r < 16; ++r) {
        EnglishFont['I'][r] = 0x80;
        HangulFont.initials[0][1][2 * r + 1] = 0x01;
    }
    DrawText(10, -3, STYLE_GRADIENT, 250, "I%s", GaCode);
    for (int r = 3; r < 16; ++r) {
        int colour = (250 + r) % 256;
        EXPECT_EQ(screen.at(10, r - 3), colour) << r;
        EXPECT_EQ(screen.at(18 + 15, r - 3), colour) << r;
    }
    // Only the low 8 bits of the colour count, also for the largest int.
    DrawText(100, 100, 0, 0x100 + 7, "I");
    EXPECT_EQ(screen.at(100, 100), 7);
    DrawText(200, 100, STYLE_GRADIENT, 0x7FFFFFFF, "I");
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(screen.at(200, 100 + r), (255 + r) % 256) << r;
    }
}

TEST_F(DrawTextTest, AnEmptyTextDrawsNothing) {
    std::memset(EnglishFont, 0xFF, sizeof EnglishFont);
    DrawText(10, 10, STYLE_UNDERLINE, COLOUR, "%s", "");
    const char* nothing = "%.0s";
    DrawText(10, 10, STYLE_UNDERLINE, COLOUR, nothing, "dropped");
    EXPECT_EQ(screen.changedPixels(), 0);
}

TEST_F(DrawTextTest, ALeadByteInTheLastPlacePairsWithTheTerminatingZero) {
    std::memset(HangulFont.initials, 0xFF, sizeof HangulFont.initials);
    // 0x88 0x00: initial field 2 (ㄱ), medial field 0, final field 0.
    DrawText(0, 0, 0, COLOUR, "%s", "A\x88");
    EXPECT_EQ(InkAt(screen, 8, 0, COLOUR), Cell16(HangulFont.initials[0][1]));
    EXPECT_EQ(screen.changedPixels(), 256);
}

TEST_F(DrawTextTest, ALeadByteTakesTheAsciiByteAfterItAsItsSecondByte) {
    std::memset(EnglishFont['B'], 0xFF, 16);
    EnglishFont['A'][0] = 0xFF;
    HangulFont.initials[0][1][0] = 0xFF;
    // 0x88 0x41 is one character (initial ㄱ only); 'B' follows 16 columns on.
    DrawText(0, 0, 0, COLOUR, "%s",
             "\x88"
             "AB");
    EXPECT_EQ(InkAt(screen, 0, 0, COLOUR)[0], 0xFF00);
    EXPECT_EQ(InkAt(screen, 16, 0, COLOUR), Cell8(EnglishFont['B']));
    EXPECT_EQ(screen.changedPixels(), 8 + 8 * 16);
}

TEST_F(DrawTextTest, GlyphsShowExactlyTheirOnScreenPixels) {
    std::memset(EnglishFont, 0xFF, sizeof EnglishFont);
    std::memset(HangulFont.initials, 0xFF, sizeof HangulFont.initials);
    struct Edge {
        int x, y;
        int visible8, visible16;
    };
    const Edge edges[] = {
        {-3, 100, 5 * 16, 13 * 16},
        {636, 100, 4 * 16, 4 * 16},
        {100, -5, 8 * 11, 16 * 11},
        {100, 470, 8 * 10, 16 * 10},
        {-7, -15, 1, 9},
        {639, 479, 1, 1},
        {-8, 100, 0, 8 * 16},
        {640, 100, 0, 0},
        {100, -16, 0, 0},
        {100, 480, 0, 0},
        {-2000000000, -2000000000, 0, 0},
        {2000000000, 2000000000, 0, 0},
    };
    for (const Edge& e : edges) {
        for (int wide = 0; wide < 2; ++wide) {
            TestScreen fresh(704);
            DrawText(e.x, e.y, 0, COLOUR, "%s", wide ? GaCode : "W");
            EXPECT_EQ(fresh.changedPixels(), wide ? e.visible16 : e.visible8)
                << e.x << "," << e.y << (wide ? " Korean" : " ASCII");
            EXPECT_TRUE(fresh.paddingUntouched());
        }
    }
}

TEST_F(DrawTextTest, APenPastTheLargestIntDrawsNothingMore) {
    std::memset(EnglishFont, 0xFF, sizeof EnglishFont);
    DrawText(2147483647 - 20, 0, 0, COLOUR, "%s", std::string(99, 'x').c_str());
    EXPECT_EQ(screen.changedPixels(), 0);
}

TEST_F(DrawTextTest, ALongTextIsCutTo99BytesWithoutSplittingACharacter) {
    std::memset(EnglishFont, 0xFF, sizeof EnglishFont);
    std::memset(HangulFont.initials, 0xFF, sizeof HangulFont.initials);
    // 99 single bytes fit; the rest of 150 is cut: the last glyph ends at column 8 * 99.
    DrawText(-600, 0, 0, COLOUR, "%s", std::string(150, 'x').c_str());
    EXPECT_EQ(screen.changedPixels(), (8 * 99 - 600) * 16);

    // 98 single bytes and a two-byte character that would be split: it is left out whole.
    TestScreen fresh(704);
    std::string text = std::string(98, 'x') + GaCode + "yyyy";
    DrawText(-600, 0, 0, COLOUR, "%s", text.c_str());
    EXPECT_EQ(fresh.changedPixels(), (8 * 98 - 600) * 16);
    // A format without conversions is cut the same way.
    TestScreen again(704);
    DrawText(-600, 0, 0, COLOUR, "%s", (std::string(97, 'x') + GaCode + GaCode).c_str());
    EXPECT_EQ(again.changedPixels(), (8 * 97 + 16 - 600) * 16);
}

TEST_F(DrawTextTest, WithoutABackBufferNothingIsWritten) {
    std::memset(EnglishFont, 0xFF, sizeof EnglishFont);
    unsigned char* saved = BackBits;
    BackBits = nullptr;
    DrawText(0, 0, STYLE_OUTLINE | STYLE_GRADIENT, COLOUR, "%s%s", "text", GaCode);
    DrawGlyph16(0, 0, COLOUR);
    DrawGlyph8Gradient(0, 0, COLOUR);
    BackBits = saved;
    EXPECT_EQ(screen.changedPixels(), 0);
}

TEST_F(DrawTextTest, ControlCharactersAreGlyphsOfTheirOwn) {
    EnglishFont['\t'][0] = 0x80;
    EnglishFont['\n'][1] = 0x80;
    DrawText(0, 0, 0, COLOUR, "\t\n");
    EXPECT_EQ(screen.at(0, 0), COLOUR);
    EXPECT_EQ(screen.at(8, 1), COLOUR);
    EXPECT_EQ(screen.changedPixels(), 2);
}

} // namespace
