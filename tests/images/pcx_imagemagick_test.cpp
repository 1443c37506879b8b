// A picture written by ImageMagick decodes to the indices ImageMagick itself reads from it,
// and its palette reaches the display.
#include "display/display.h"
#include "images/image_store.h"
#include "platform/emulated/emulated.h"
#include "platform/headless.h"
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace {

// 240 distinct colours: stripes, long runs, a band of all colours and a band of noise.
std::string MakePicture() {
    std::string rgb;
    // The fixed seed gives the noise band the same bytes on each run, so a failing pixel can be
    // found again.
    std::mt19937 random(3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            int colour;
            if (y < 100) {
                colour = (x / 16 + y / 12 * 3) % 40;
            } else if (y < 200) {
                colour = 40 + x * 200 / 640;
            } else if (y < 300) {
                colour = int(random() % 240);
            } else {
                colour = x < 500 ? 7 : 233;
            }
            // Red is the index itself, so no two of the 240 colours are equal and all of them fit
            // one 256-entry palette. Index 200, for example, becomes (200, 55, 120).
            rgb += char(colour);
            rgb += char(255 - colour);
            rgb += char(colour * 7 % 256);
        }
    }
    return rgb;
}

TEST(PcxImageMagickTest, DecodesToTheIndicesImageMagickReads) {
    SKIP_WITHOUT(Shell);
    if (!HaveImageMagick()) {
        GTEST_SKIP()
            << "ImageMagick's convert is not installed; the real-world PCX check is skipped";
    }
    TempDirectory dir;
    WriteFileBytes("in.ppm", "P6 640 480 255\n" + MakePicture());
    ASSERT_EQ(std::system("convert in.ppm -type palette pcx:back.pcx"), 0);
    ASSERT_EQ(std::system("convert back.pcx -depth 8 rgb:back.rgb"), 0);
    std::string file = ReadFileBytes("back.pcx");
    // A 256-colour PCX has a 128-byte header and ends in 769 bytes of palette: one marker and 256
    // colours of three bytes. The check also keeps the two header reads below in range.
    ASSERT_GT(file.size(), 128u + 769u);
    ASSERT_EQ(file[3], 8) << "not an 8-bit picture";
    ASSERT_EQ(file[65], 1) << "not a single plane";

    // ImageMagick's colour map, and the index of each colour it holds once.
    std::istringstream verbose(CommandOutput("identify -verbose back.pcx"));
    std::regex entry(R"(\s*(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)\).*)");
    std::map<int, std::array<int, 3>> colormap;
    std::string line;
    // The empty loop eats the heading too, so the next line read is the first colour map entry.
    while (std::getline(verbose, line) && line.find("Colormap:") == std::string::npos) {
    }
    std::smatch m;
    while (std::getline(verbose, line) && std::regex_match(line, m, entry)) {
        colormap[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    }
    ASSERT_EQ(colormap.size(), 256u);
    std::map<std::array<int, 3>, int> indexOf;
    std::map<std::array<int, 3>, int> uses;
    for (auto& [index, rgb] : colormap) {
        // For a repeated colour emplace keeps the first index, while the count goes on rising.
        // Repeats are harmless in entries that no pixel uses, so they are refused only when a
        // pixel needs one.
        indexOf.emplace(rgb, index);
        ++uses[rgb];
    }
    std::string rgb = ReadFileBytes("back.rgb");
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u);

    // The display needs the game's window.
    CreateGameWindow();
    EmulatedSetPitch(704);
    DisplayInit();
    ClearImageStore();
    // A start other than 0 shows that the picture goes behind what the arena already holds and
    // that BackgroundOffset follows it.
    ArenaUsed = 4000;
    LoadPcx("back.pcx");
    ASSERT_EQ(ArenaUsed, 4000 + PCX_PICTURE_SIZE);
    int wrong = 0;
    for (int i = 0; i < PCX_PICTURE_SIZE && wrong < 10; ++i) {
        std::array<int, 3> colour = {(unsigned char)rgb[3 * i], (unsigned char)rgb[3 * i + 1],
                                     (unsigned char)rgb[3 * i + 2]};
        // A colour missing from the map counts 0 here and stops the test before indexOf.at could
        // throw.
        ASSERT_EQ(uses[colour], 1) << "colour map holds a used colour twice";
        int decoded = SpriteArena[BackgroundOffset + i];
        if (decoded != indexOf.at(colour)) {
            ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640 << ": " << decoded
                          << " where ImageMagick reads " << indexOf.at(colour);
            ++wrong;
        }
    }

    // The display shows the file's palette in every entry it lets the game set.
    const unsigned char* shown = EmulatedShownPalette();
    // Entries 0 and 255 are left out because the display keeps its own colours at both ends.
    for (int i = 1; i < 255; ++i) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(shown[3 * i + c], colormap[i][c]) << "entry " << i;
        }
    }
    std::vector<std::string> report = ReadReportLines();
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[report.size() - 2], Cp949("256명도 팔래트 설정"));
    EXPECT_EQ(report.back(), Cp949("back.pcx파일을 읽었습니다."));
    DisplayShutdown();
}

} // namespace
