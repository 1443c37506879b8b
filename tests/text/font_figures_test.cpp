// The fonts the build made from Unifont, against Unifont itself.
#include "tests/support/test_support.h"
#include "text/font.h"
#include "tools/fonts/hangul_model.h"
#include "tools/fonts/unifont_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iconv.h>

namespace {

// KS X 1001's 2,350 syllables are exactly those the EUC-KR code can hold.
bool InKsX1001(std::uint32_t codePoint) {
    iconv_t cd = iconv_open("EUC-KR", "UTF-32LE");
    char in[4] = {char(codePoint & 0xFF), char(codePoint >> 8 & 0xFF), 0, 0};
    char out[8];
    char* src = in;
    char* dst = out;
    std::size_t inLeft = 4;
    std::size_t outLeft = sizeof out;
    bool ok = iconv(cd, &src, &inLeft, &dst, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    return ok;
}

class FontFiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    long wrong = 0;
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
            ksWorst = std::max(ksWorst, n);
        }
    }
    double mean = double(wrong) / unifont::SYLLABLES;
    std::printf("pixel-exact: %d of %d, KS X 1001 %d of %d; mean %.2f wrong pixels, worst %d "
                "(KS X 1001 worst %d)\n",
                exact, unifont::SYLLABLES, ksExact, ksTotal, mean, worst, ksWorst);
    EXPECT_EQ(ksTotal, 2350);
    EXPECT_GE(exact, 8028);
    EXPECT_GE(ksExact, 1952);
    EXPECT_LE(mean, 4.0);
}

} // namespace
