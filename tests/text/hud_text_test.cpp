// The score and the help line of every frame, drawn with the built single-byte font, against
// Unifont's own glyphs at the places the head-up display puts them.
#include "app/app.h"
#include "game/objects.h"
#include "tests/support/test_screen.h"
#include "tests/support/test_support.h"
#include "text/font.h"
#include "tools/fonts/unifont_hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The palette index InkOf searches for. Anything the frame draws in this index counts as ink, so
// the comparison fails if something besides the two texts uses it.
constexpr int HUD_COLOUR = 24;

class HudTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NativeFileExists(TEVROLIN_UNIFONT_HEX)) {
            GTEST_SKIP() << "no Unifont here: " << TEVROLIN_UNIFONT_HEX
                         << ", the build machine's, cannot be read";
        }
        // The font files have to be in place before LoadFonts, which leaves the stores blank for a
        // missing file.
        CopyDataDirectoryHere();
        LoadFonts();
        // Only printable ASCII is read, so texts passed to Expected must keep to that range.
        unifont = unifont::Read(TEVROLIN_UNIFONT_HEX, 0x20, 0x7E);
        ASSERT_FALSE(unifont.empty());
    }

    // Unifont's rendering of an ASCII text at (x, y), as the set of pixels it inks.
    std::vector<std::pair<int, int>> Expected(const std::string& text, int x, int y) const {
        std::vector<std::pair<int, int>> pixels;
        for (char c : text) {
            const unifont::Glyph& g = unifont.at(std::uint32_t(c));
            for (int r = 0; r < 16; ++r) {
                for (int col = 0; col < 8; ++col) {
                    // Bit 15 is column 0, and an ASCII glyph uses only the upper eight bits: a row
                    // of 0x1800 inks columns 3 and 4.
                    if ((g.rows[std::size_t(r)] >> (15 - col)) & 1) {
                        pixels.push_back({x + col, y + r});
                    }
                }
            }
            x += 8;
        }
        return pixels;
    }

    static std::vector<std::pair<int, int>> InkOf(const TestScreen& screen) {
        std::vector<std::pair<int, int>> pixels;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (screen.at(x, y) == HUD_COLOUR) {
                    pixels.push_back({x, y});
                }
            }
        }
        return pixels;
    }

    TempDirectory dir;
    unifont::Font unifont;
};

// Both scores must end at column 630: "SCORE :0" is 8 characters, 566 + 64, and "SCORE :100" is
// 10, 550 + 80.
TEST_F(HudTextTest, ScoreEndsAtColumn630AndTheHelpLineStandsAt180By460) {
    const std::string help = "Esc push == Exit Mouse Click == Fire";
    for (auto [score, scoreX] : {std::pair{0, 566}, {100, 550}}) {
        Score = score;
        TestScreen screen;
        ComposeFrame();
        std::vector<std::pair<int, int>> expected =
            Expected("SCORE :" + std::to_string(score), scoreX, 10);
        std::vector<std::pair<int, int>> helpInk = Expected(help, 180, 460);
        expected.insert(expected.end(), helpInk.begin(), helpInk.end());
        // Expected lists pixels glyph by glyph while InkOf scans row by row. Vectors compare in
        // order, so the list is sorted by y and then x to match the scan.
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        EXPECT_EQ(InkOf(screen), expected) << "score " << score;
    }
}

} // namespace
