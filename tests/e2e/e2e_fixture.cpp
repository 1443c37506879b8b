/*
 * Loads the game data in this process and compares a separately running program with it.
 * StartReference fills the palette, the sprite arena and the loader lines, and the other methods
 * rely on these: StartUpLines builds the expected report from the loader lines, while FrameMatch
 * and the searches built on it compare screenshot colours with stored sprites. It must therefore
 * run before any of them. The two functions at the end compare screenshots with headless frames
 * instead.
 */
#include "tests/e2e/e2e_fixture.h"

#include "images/image_store.h"
#include "tests/support/test_screen.h"
#include "text/font.h"
#include "text/text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// A failed start returns before any data is copied or loaded, so the caller must not use the
// reference afterwards.
bool RealProgramTest::StartScreenAndReference(int width, int height) {
    if (!screen.Start(width, height)) {
        return false;
    }
    StartReference();
    return true;
}

void RealProgramTest::StartReference() {
    // The current directory holds a reference copy of the data that this process loads
    // with the game's own code; the program runs in a copy of its own.
    CopyDataDirectoryHere();
    gameDirectory = dir.path() + "/game";
    fs::create_directory(gameDirectory);
    palette = ReadGamePalette("back.pcx");
    LoadFonts();
    ClearImageStore();
    LoadImageList(Cp949("이미지.txt").c_str());
    // Read last, so that it holds every line the loaders above wrote to the report in the current
    // directory.
    loaderLines = ReadReportLines();
}

// Subdirectories are skipped. A file already in the game directory is replaced, so when two
// sources share a name the later call wins.
void RealProgramTest::CopyIntoGame(const std::string& from) const {
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), gameDirectory / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

std::vector<std::string> RealProgramTest::GameReport() const {
    return ReadReportLinesIn(gameDirectory + "/보고서.txt");
}

// Splits on CR LF and keeps empty lines: "a", CR LF, CR LF, "b", CR LF gives "a", "" and "b". An
// empty file gives no lines.
std::vector<std::string> RealProgramTest::ReadReportLinesIn(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // The mark makes a last line without its CR LF differ from the expected text instead
            // of passing unnoticed.
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> RealProgramTest::StartUpLines() const {
    std::vector<std::string> lines{Cp949("프로젝트 Tevrolin 시작")};
    lines.insert(lines.end(), loaderLines.begin(), loaderLines.end());
    for (const char* line :
         {"다이렉트 드로우 생성", "협력수준 설정", "640*480 256컬러 화면 설정",
          "프라이 머리 서피스 생성", "후면버퍼 생성", "피치 : 640",
          "640*480 256 컬러 화면 설정 완료", "256명도 팔래트 설정", "back.pcx파일을 읽었습니다."}) {
        lines.push_back(Cp949(line));
    }
    return lines;
}

double RealProgramTest::ExpectNormalRunReport() const {
    std::vector<std::string> expected = StartUpLines();
    for (const char* line : {"", "프로젝트 Tevrolin 정상 종료", ""}) {
        expected.push_back(Cp949(line));
    }
    std::vector<std::string> report = GameReport();
    EXPECT_EQ(report.size(), expected.size() + 2)
        << Utf8(ReadFileBytes(gameDirectory + "/보고서.txt"));
    // The checks below index both lists by the same position, so a report of another length stops
    // here with a rate of 0.
    if (report.size() != expected.size() + 2) {
        return 0.0;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Utf8(report[i]), Utf8(expected[i])) << "line " << i + 1;
    }
    // The figures of the last two lines vary from run to run; their frames do not.
    std::string time = Utf8(report[report.size() - 2]);
    std::string rate = Utf8(report.back());
    EXPECT_EQ(time.rfind("프로그램 진행시간 ", 0), 0u) << time;
    EXPECT_TRUE(time.ends_with("초")) << time;
    EXPECT_EQ(rate.rfind("평균 초당 프레임 ", 0), 0u) << rate;
    EXPECT_TRUE(rate.ends_with("프레임")) << rate;
    std::printf("report ends with: %s / %s\n", time.c_str(), rate.c_str());
    // Cuts the text before the first digit; strtod then stops at the text after the number, so a
    // line ending in "60.000000프레임" gives 60.
    std::string number = rate.substr(rate.find_first_of("0123456789"));
    return std::strtod(number.c_str(), nullptr);
}

// A stored frame is its width and height, two bytes each with the low byte first, then one palette
// index per pixel, row by row. The result is matching pixels over compared ones, so 3 matches in 4
// give 0.75.
double RealProgramTest::FrameMatch(const Screenshot& shot, int offset, int x, int y) const {
    int width = SpriteArena[offset] | (SpriteArena[offset + 1] << 8);
    int height = SpriteArena[offset + 2] | (SpriteArena[offset + 3] << 8);
    int opaque = 0;
    int matching = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            unsigned char index = SpriteArena[offset + 4 + r * width + c];
            int sx = x + c;
            int sy = y + r;
            // Transparent pixels show the background, and those off the screen cannot be seen, so
            // neither counts for or against the match.
            if (index == TRANSPARENT_INDEX || sx < 0 || sx >= 640 || sy < 0 || sy >= 480) {
                continue;
            }
            ++opaque;
            matching += shot.at(sx, sy) == palette[index] ? 1 : 0;
        }
    }
    // With nothing to compare the result is 0, so a frame wholly off the screen never passes as a
    // perfect match.
    return opaque == 0 ? 0.0 : double(matching) / opaque;
}

bool RealProgramTest::CrossHairNear(const Screenshot& game, int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // FrameMatch takes the top left corner, hence the 6 subtracted from the centre. The
            // width is tested first because an empty screenshot has no pixels to read.
            if (game.width == 640 &&
                FrameMatch(game, FrameTable[2][0], x - 6 + dx, y - 6 + dy) == 1.0) {
                return true;
            }
        }
    }
    return false;
}

int RealProgramTest::FindPlayerX(const Screenshot& shot) const {
    int best = -1;
    // A position must match more than half of the pixels to count at all; otherwise the result is
    // -1. Of equal matches the leftmost is kept, as only a better one replaces it.
    double bestMatch = 0.5;
    for (int x = 500; x < 640; ++x) {
        double match = FrameMatch(shot, FrameTable[1][0], x, 200);
        if (match > bestMatch) {
            bestMatch = match;
            best = x;
        }
    }
    return best;
}

bool RealProgramTest::ScoreReads(const Screenshot& shot, const std::string& text) const {
    TestScreen expected(640, 0);
    // Each character is 8 pixels wide, so "120" starts at 630 - 24 = 606 and ends at 630.
    int x = 630 - 8 * int(text.size());
    DrawText(x, 10, 0, 24, "%s", text.c_str());
    // The area reaches well to the left of a short score, and ink is compared both ways, so an
    // extra leading digit fails just as a missing one does.
    for (int sy = 8; sy < 28; ++sy) {
        for (int sx = 520; sx < 636; ++sx) {
            bool ink = expected.at(sx, sy) == 24;
            bool shown = shot.at(sx, sy) == palette[24];
            if (ink != shown) {
                return false;
            }
        }
    }
    return true;
}

int DifferencesAboveTheGround(const Screenshot& shot, const HeadlessFrame& frame) {
    int differences = 0;
    for (int y = 0; y < 364; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Each palette entry is three bytes, red first, packed here in the same order as
            // Screenshot::at returns them.
            const unsigned char* rgb = &frame.palette[3 * frame.indices[std::size_t(y) * 640 + x]];
            std::uint32_t colour = (std::uint32_t(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2];
            differences += shot.at(x, y) == colour ? 0 : 1;
        }
    }
    return differences;
}

std::vector<HeadlessFrame> FirstTwoSecondsOnHeadless() {
    std::vector<GoldenFrame> keep;
    for (int frame = 3; frame <= 121; ++frame) {
        // Each of these 119 frames is kept, since the frame a real screenshot caught is not known
        // beforehand.
        keep.push_back({frame, "first-seconds", ""});
    }
    return RunScriptedGame({MouseMoveAt(0, 320, 240)}, 121, keep).frames;
}
