// The real program in a virtual X server: played, closed from the desktop, and killed.
#include "tests/e2e/e2e_support.h"
#include "tests/golden/golden.h"

#include "images/image_store.h"
#include "tests/support/test_screen.h"
#include "tests/support/test_support.h"
#include "text/font.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::chrono::steady_clock::time_point Now() {
    return std::chrono::steady_clock::now();
}
std::chrono::steady_clock::duration Seconds(int seconds) {
    return std::chrono::seconds(seconds);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Start()) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?): the end-to-end "
                            "runs of the real program are skipped";
        }
        // The current directory holds a reference copy of the data that this process loads
        // with the game's own code; the program runs in a copy of its own.
        CopyDataDirectoryHere();
        gameDirectory = dir.path() + "/game";
        fs::create_directory(gameDirectory);
        for (const auto& entry : fs::directory_iterator(DataDirectory())) {
            if (entry.is_regular_file()) {
                fs::copy_file(entry.path(), gameDirectory / entry.path().filename());
            }
        }
        palette = ReadGamePalette("back.pcx");
        LoadFonts();
        ClearImageStore();
        LoadImageList(Cp949("이미지.txt").c_str());
        loaderLines = ReadReportLines();
    }

    std::vector<std::string> GameReport() const {
        return ReadReportLinesIn(gameDirectory + "/보고서.txt");
    }

    static std::vector<std::string> ReadReportLinesIn(const std::string& path) {
        std::string bytes = ReadFileBytes(path);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(bytes.substr(start) + "<no CR LF>");
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Every line a run writes before its frame loop, in order.
    std::vector<std::string> StartUpLines() const {
        std::vector<std::string> lines{Cp949("프로젝트 Tevrolin 시작")};
        lines.insert(lines.end(), loaderLines.begin(), loaderLines.end());
        for (const char* line : {"다이렉트 드로우 생성", "협력수준 설정",
                                 "640*480 256컬러 화면 설정", "프라이 머리 서피스 생성",
                                 "후면버퍼 생성", "피치 : 640", "640*480 256 컬러 화면 설정 완료",
                                 "256명도 팔래트 설정", "back.pcx파일을 읽었습니다."}) {
            lines.push_back(Cp949(line));
        }
        return lines;
    }

    void ExpectNormalRunReport() const {
        std::vector<std::string> expected = StartUpLines();
        for (const char* line : {"", "프로젝트 Tevrolin 정상 종료", ""}) {
            expected.push_back(Cp949(line));
        }
        std::vector<std::string> report = GameReport();
        ASSERT_EQ(report.size(), expected.size() + 2)
            << Utf8(ReadFileBytes(gameDirectory + "/보고서.txt"));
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
    }

    // The share of a stored frame's opaque pixels that the screenshot shows at (x, y).
    double FrameMatch(const Screenshot& shot, int offset, int x, int y) const {
        int width = SpriteArena[offset] | (SpriteArena[offset + 1] << 8);
        int height = SpriteArena[offset + 2] | (SpriteArena[offset + 3] << 8);
        int opaque = 0;
        int matching = 0;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                unsigned char index = SpriteArena[offset + 4 + r * width + c];
                int sx = x + c;
                int sy = y + r;
                if (index == TRANSPARENT_INDEX || sx < 0 || sx >= 640 || sy < 0 || sy >= 480) {
                    continue;
                }
                ++opaque;
                matching += shot.at(sx, sy) == palette[index] ? 1 : 0;
            }
        }
        return opaque == 0 ? 0.0 : double(matching) / opaque;
    }

    // The x at which the player's standing frame best matches the screenshot, on row 200.
    int FindPlayerX(const Screenshot& shot) const {
        int best = -1;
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

    // Whether the score reads exactly this text, right-aligned at x 630 in the HUD colour.
    bool ScoreReads(const Screenshot& shot, const std::string& text) const {
        TestScreen expected(640, 0);
        int x = 630 - 8 * int(text.size());
        DrawText(x, 10, 0, 24, "%s", text.c_str());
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

    TempDirectory dir;
    VirtualScreen screen;
    std::string gameDirectory;
    std::array<std::uint32_t, 256> palette{};
    std::vector<std::string> loaderLines;
};

// Pixels of rows 0 to 363 where the screenshot differs from a headless frame: above the
// ground strips nothing depends on the frame number until the first enemy enters.
int DifferencesAboveTheGround(const Screenshot& shot, const HeadlessFrame& frame) {
    int differences = 0;
    for (int y = 0; y < 364; ++y) {
        for (int x = 0; x < 640; ++x) {
            const unsigned char* rgb = &frame.palette[3 * frame.indices[std::size_t(y) * 640 + x]];
            std::uint32_t colour = (std::uint32_t(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2];
            differences += shot.at(x, y) == colour ? 0 : 1;
        }
    }
    return differences;
}

TEST_F(EndToEnd, PlayedByHandFromFirstFrameToEsc) {
    // The same moment on the headless backend: the mouse at (320, 240), no enemy yet.
    const std::vector<GoldenFrame> moment = {{3, "e2e-reference", ""}};
    ScriptedRun reference = RunScriptedGame({MouseMoveAt(0, 320, 240)}, 3, moment);
    ASSERT_EQ(reference.frames[0].indices.size(), 640u * 480u);
    fs::create_directories(TEVROLIN_SHOTS_DIR);
    HeadlessWritePng(std::string(TEVROLIN_SHOTS_DIR) + "/01-crosshair-at-320-240-headless.png",
                     reference.frames[0].indices.data(), 640, 480, 640,
                     reference.frames[0].palette.data());

    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
    Sleep(0.3);

    // A loaded machine may take a while to show the next frame: the screenshot is taken
    // again until the cross-hair shows, for up to 20 s.
    Xdotool("mousemove 320 240");
    Screenshot crosshair;
    for (auto until = Now() + Seconds(20); Now() < until;) {
        crosshair = TakeScreenshot("01-crosshair-at-320-240");
        if (crosshair.width == 640 && FrameMatch(crosshair, FrameTable[2][0], 314, 234) == 1.0) {
            break;
        }
        Sleep(0.05);
    }
    ASSERT_EQ(crosshair.width, 640) << "no screenshot";
    EXPECT_EQ(FrameMatch(crosshair, FrameTable[2][0], 314, 234), 1.0)
        << "the cross-hair is centred on the pointer";
    EXPECT_EQ(DifferencesAboveTheGround(crosshair, reference.frames[0]), 0)
        << "the real program shows what the headless backend shows";
    int before = FindPlayerX(crosshair);
    EXPECT_EQ(before, 550) << "the figure starts at x 550";

    // The figure moves 2 pixels a frame, so how far it gets in a given time depends on the
    // frame rate of a loaded machine: D is held until it has gone 20 pixels, or 20 s.
    Xdotool("keydown d");
    int after = before;
    for (auto until = Now() + Seconds(20); after <= before + 20 && Now() < until;) {
        after = FindPlayerX(TakeScreenshot("02-figure-moved-right"));
    }
    Xdotool("keyup d");
    EXPECT_GT(after, before + 20) << "holding D moves the figure right";

    // The first enemy of every run is kind 0: it enters at (-50, 107), reaches row 140 and
    // walks right to (184, 140), where it stops to fire. A click at (205, 164) lies on its
    // body from x 163 to 186, and each hit pushes it back by 5. A clicker of its own clicks
    // there every 50 ms, more often than the enemy walks 5 pixels at any frame rate, so
    // however slowly screenshots come on a loaded machine, it is held there until the third
    // hit brings it down; the screenshots only watch for the score.
    bool scored = false;
    {
        BackgroundCommand clicker("xdotool mousemove 205 164 click --repeat 100000 --delay 50 1");
        for (auto until = Now() + Seconds(120); !scored && Now() < until;) {
            Screenshot last = TakeScreenshot("03-score-100");
            scored = last.width == 640 && ScoreReads(last, "SCORE :100");
        }
    }
    EXPECT_TRUE(scored) << "the score never read SCORE :100";

    Xdotool("key Escape");
    EXPECT_EQ(game.WaitForExit(10), 0) << "releasing Esc ends the program with exit code 0";
    ExpectNormalRunReport();
}

TEST_F(EndToEnd, ClosedFromTheDesktop) {
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
    Sleep(1.5);
    // The window is looked up again: setting up the display may replace the first one.
    std::string window = game.WaitForWindow(5);
    TakeScreenshot("04-before-close");
    RunCommand(std::string(TEVROLIN_CLOSE_WINDOW) + " " + window);
    EXPECT_EQ(game.WaitForExit(10), 0) << "a close from the desktop ends the run cleanly";
    ExpectNormalRunReport();
}

TEST_F(EndToEnd, KilledMidRunKeepsEveryLineWritten) {
    GameProcess game(TEVROLIN_PROGRAM, gameDirectory);
    ASSERT_FALSE(game.WaitForWindow(15).empty()) << "the game window never appeared";
    Sleep(2.0);
    game.Signal(SIGKILL);
    EXPECT_EQ(game.WaitForExit(10), 128 + SIGKILL);
    std::vector<std::string> expected = StartUpLines();
    std::vector<std::string> report = GameReport();
    ASSERT_EQ(report.size(), expected.size()) << Utf8(ReadFileBytes(gameDirectory + "/보고서.txt"));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Utf8(report[i]), Utf8(expected[i])) << "line " << i + 1;
    }
}

} // namespace
