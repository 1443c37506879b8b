// The fonts the build made from Unifont, against Unifont itself.
#include "platform/cp949.h"
#include "tests/support/test_support.h"
#include "text/font.h"
#include "tools/fonts/hangul_model.h"
#include "tools/fonts/unifont_hex.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// KS X 1001's 2,350 syllables are exactly those the EUC-KR part of CP949 holds: both bytes
// from 0xA1 up.
bool InKsX1001(std::uint32_t codePoint) {
    unsigned char bytes[2];
    return Cp949EncodeCodePoint(codePoint, bytes) == 2 && bytes[0] >= 0xA1 && bytes[1] >= 0xA1;
}

class FontFiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NativeFileExists(TEVROLIN_UNIFONT_HEX)) {
            GTEST_SKIP() << "no Unifont here: " << TEVROLIN_UNIFONT_HEX
                         << ", the build machine's, cannot be read";
        }
        CopyDataDirectoryHere();
        LoadFonts();
        unifont = unifont::Read(TEVROLIN_UNIFONT_HEX, 0, 0xFFFF);
        ASSERT_FALSE(unifont.empty());
    }
    TempDirectory dir;
    unifont::Font unifont;
};

TEST_F(FontFiguresTest, TheBuildWritesBothFontsAtTheirFullSize) {
    EXPECT_EQ(ReadFileBytes(DataDirectory() + "/english.fnt").size(), 2048u);
    EXPECT_EQ(ReadFileBytes(DataDirectory() + "/hangul.fnt").size(), 11520u);
}

TEST_F(FontFiguresTest, PrintableAsciiIsUnifontsOwnAndCodeZeroIsBlank) {
    for (int c = 0x20; c < 0x7F; ++c) {
        const unifont::Glyph& g = unifont.at(std::uint32_t(c));
        for (int r = 0; r < 16; ++r) {
            ASSERT_EQ(EnglishFont[c][r], g.rows[std::size_t(r)] >> 8) << c;
        }
    }
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(EnglishFont[0][r], 0);
    }
    // The control codes show the classic pictures: 1 a face, 24 an arrow up, 127 a house.
    for (auto [c, picture] : {std::pair{1, 0x263A}, {24, 0x2191}, {127, 0x2302}}) {
        const unifont::Glyph& g = unifont.at(std::uint32_t(picture));
        for (int r = 0; r < 16; ++r) {
            EXPECT_EQ(EnglishFont[c][r], g.rows[std::size_t(r)] >> 8) << c;
        }
    }
}

TEST_F(FontFiguresTest, ComposedSyllablesComeCloseToUnifontsOwn) {
    int exact = 0, ksExact = 0, ksTotal = 0, worst = 0, ksWorst = 0;
    long wrong = 0, ksWrong = 0;
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        std::uint16_t code = unifont::JohabOf(s);
        unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8),
                                  static_cast<unsigned char>(code & 0xFF)};
        ComposeHangulGlyph(bytes);
        hangul::Bitmap composed;
        for (int r = 0; r < 16; ++r) {
            composed[std::size_t(r)] =
                std::uint16_t(GlyphBuffer[2 * r] << 8 | GlyphBuffer[2 * r + 1]);
        }
        std::uint32_t cp = unifont::FIRST_SYLLABLE + std::uint32_t(s);
        int n = hangul::WrongPixels(composed, unifont.at(cp).rows);
        bool ks = InKsX1001(cp);
        exact += n == 0;
        wrong += n;
        worst = std::max(worst, n);
        if (ks) {
            ++ksTotal;
            ksExact += n == 0;
            ksWrong += n;
            ksWorst = std::max(ksWorst, n);
        }
    }
    double mean = double(wrong) / unifont::SYLLABLES;
    double ksMean = double(ksWrong) / ksTotal;
    std::printf("pixel-exact: %d of %d, KS X 1001 %d of %d; mean %.2f wrong pixels (KS X 1001 "
                "%.2f), worst %d (KS X 1001 %d)\n",
                exact, unifont::SYLLABLES, ksExact, ksTotal, mean, ksMean, worst, ksWorst);
    EXPECT_EQ(ksTotal, 2350);
    EXPECT_GE(exact, 8028);
    EXPECT_GE(ksExact, 1952);
    // Initial set 7 must serve ㅘ ㅙ ㅚ ㅢ and ㅝ ㅞ ㅟ with a final, which Unifont draws with
    // initials one row apart; one shape for both costs about 20 pixels in one group.
    EXPECT_LE(mean, 4.5);
    EXPECT_LE(ksMean, 3.0);
}

// Rows of a letter glyph of the loaded stores, by its number in the file.
hangul::Bitmap LetterGlyph(int g) {
    const unsigned char* stores = reinterpret_cast<const unsigned char*>(&HangulFont);
    hangul::Bitmap b{};
    for (int r = 0; r < 16; ++r) {
        b[std::size_t(r)] = std::uint16_t(stores[g * 32 + 2 * r] << 8 | stores[g * 32 + 2 * r + 1]);
    }
    return b;
}

// Pixels that begin a horizontal run of three.
std::uint16_t RunsOfThree(std::uint16_t row) {
    std::uint16_t starts = row & std::uint16_t(row << 1) & std::uint16_t(row << 2);
    return starts | std::uint16_t(starts >> 1) | std::uint16_t(starts >> 2);
}

// Two letters of one syllable never lay strokes side by side one row apart, which reads as
// one doubled stroke, unless Unifont draws the syllable so itself.
TEST_F(FontFiguresTest, NoSyllableLaysTwoLettersStrokesSideBySide) {
    int doubled = 0;
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        hangul::Parts parts = hangul::PartsOf(s);
        const auto& target = unifont.at(unifont::FIRST_SYLLABLE + std::uint32_t(s)).rows;
        for (int later = 1; later < 3; ++later) {
            for (int earlier = 0; earlier < later; ++earlier) {
                if (parts.glyph[std::size_t(later)] < 0) {
                    continue;
                }
                hangul::Bitmap a = LetterGlyph(parts.glyph[std::size_t(earlier)]);
                hangul::Bitmap b = LetterGlyph(parts.glyph[std::size_t(later)]);
                for (int r = 0; r < 15; ++r) {
                    for (auto [upper, lower] : {std::pair{a, b}, {b, a}}) {
                        std::uint16_t along =
                            RunsOfThree(upper[std::size_t(r)] & ~lower[std::size_t(r)]) &
                            RunsOfThree(lower[std::size_t(r + 1)] & ~upper[std::size_t(r + 1)]);
                        bool inUnifont =
                            (target[std::size_t(r)] & target[std::size_t(r + 1)] & along) == along;
                        if ((along & (along >> 1)) != 0 && !inUnifont) {
                            ++doubled;
                            ADD_FAILURE()
                                << "U+" << std::hex << unifont::FIRST_SYLLABLE + std::uint32_t(s)
                                << " row " << std::dec << r;
                        }
                    }
                }
            }
        }
        if (doubled > 20) {
            break;
        }
    }
    EXPECT_EQ(doubled, 0);
}

} // namespace
