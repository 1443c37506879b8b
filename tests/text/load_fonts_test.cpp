/*
 * Puts font files of known bytes into a temporary directory, runs LoadFonts, and compares the font
 * stores and the report lines with what the files held. The stores are globals shared by the
 * tests, so those expecting zeros also need whatever an earlier test loaded to be blanked. The
 * report is compared as a whole, the Korean file's line before the single-byte file's. The last
 * test goes on to draw with a nearly empty font, to see that layout does not depend on ink.
 */
#include "tests/support/test_support.h"
#include "tests/text/glyph_fixture.h"
#include "text/font.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LoadFontsTest : public ::testing::Test {
protected:
    TempDirectory dir;
};

// Bytes run from 1 to 251 and are never 0, so a loaded byte cannot pass for a blank one. Seed 1
// gives 2, 9, 16 and so on. The sequence repeats only after 251 bytes, so data shifted by a glyph
// does not match.
std::string Pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + std::size_t(seed)) % 251 + 1);
    }
    return bytes;
}

// Compares every byte of both stores, so the expected strings must have the full sizes, 11520 and
// 2048.
bool StoresHold(const std::string& hangul, const std::string& english) {
    std::string stores(reinterpret_cast<const char*>(&HangulFont), sizeof HangulFont);
    std::string font(reinterpret_cast<const char*>(EnglishFont), sizeof EnglishFont);
    return stores == hangul && font == english;
}

TEST_F(LoadFontsTest, BothFilesFillTheStoresAndReportLoading) {
    std::string hangul = Pattern(11520, 1);
    std::string english = Pattern(2048, 2);
    WriteFileBytes("hangul.fnt", hangul + "extra bytes are not read");
    WriteFileBytes("english.fnt", english + "and here neither");
    LoadFonts();
    EXPECT_TRUE(StoresHold(hangul, english));
    EXPECT_EQ(ReadReportLines(), (std::vector<std::string>{Cp949("hangul.fnt파일 로드"),
                                                           Cp949("english.fnt파일 로드")}));
}

TEST_F(LoadFontsTest, MissingFilesAreReportedAndLeaveTheStoresBlank) {
    LoadFonts();
    EXPECT_TRUE(StoresHold(std::string(11520, '\0'), std::string(2048, '\0')));
    EXPECT_EQ(ReadReportLines(), (std::vector<std::string>{Cp949("hangul.fnt파일이 없습니다."),
                                                           Cp949("english.fnt파일이 없습니다.")}));
}

TEST_F(LoadFontsTest, OneMissingFileDoesNotStopTheOther) {
    std::string english = Pattern(2048, 3);
    WriteFileBytes("english.fnt", english);
    LoadFonts();
    EXPECT_TRUE(StoresHold(std::string(11520, '\0'), english));
    EXPECT_EQ(ReadReportLines(), (std::vector<std::string>{Cp949("hangul.fnt파일이 없습니다."),
                                                           Cp949("english.fnt파일 로드")}));
}

TEST_F(LoadFontsTest, ShortFilesFillTheLeadingPartAndLeaveTheTailBlank) {
    // The Korean file stops inside the medial store; the single-byte file inside glyph 'A'.
    std::string hangul = Pattern(6000, 4);
    // Glyph 'A' is number 65 at 16 bytes a glyph, so these 1045 bytes end after its first five
    // rows and the other 1003 stay zero.
    std::string english = Pattern(65 * 16 + 5, 5);
    WriteFileBytes("hangul.fnt", hangul);
    WriteFileBytes("english.fnt", english);
    LoadFonts();
    EXPECT_TRUE(StoresHold(hangul + std::string(11520 - 6000, '\0'),
                           english + std::string(2048 - english.size(), '\0')));
    EXPECT_EQ(ReadReportLines(), (std::vector<std::string>{Cp949("hangul.fnt파일 로드"),
                                                           Cp949("english.fnt파일 로드")}));
}

TEST_F(LoadFontsTest, BlankGlyphsStillAdvanceThePenAndTakeTheUnderline) {
    WriteFileBytes("english.fnt", std::string(16, '\xFF')); // only glyph 0 has ink
    LoadFonts();
    TestScreen screen;
    // The literal is split because C is a hexadecimal digit: unsplit, the escape would be read as
    // \x61C.
    DrawText(100, 200, STYLE_UNDERLINE, 24, "%s",
             "AB\x88\x61"
             "C");
    // A, B and C are blank but underlined in their last row; the Korean glyph in row 14.
    for (int x = 100; x < 100 + 8 + 8 + 16 + 8; ++x) {
        bool korean = x >= 116 && x < 132;
        EXPECT_EQ(screen.at(x, 200 + (korean ? 14 : 15)), 24) << x;
    }
    // 8 + 8 + 16 + 8 columns, one pixel each. Glyph 0 is solid, so a character wrongly drawn with
    // it would change more.
    EXPECT_EQ(screen.changedPixels(), 40);
}

} // namespace
