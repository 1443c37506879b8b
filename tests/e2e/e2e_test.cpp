// The real program in a virtual X server: played, closed from the desktop, and killed.
#include "tests/e2e/e2e_fixture.h"

#include "images/image_store.h"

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

class EndToEnd : public RealProgramTest {
protected:
    void SetUp() override {
        if (!StartScreenAndReference()) {
            GTEST_SKIP() << "no X server could be started (is Xvfb installed?): the end-to-end "
                            "runs of the real program are skipped";
        }
        CopyIntoGame(DataDirectory());
    }
};

TEST_F(EndToEnd, PlayedByHandFromFirstFrameToEsc) {
    // The same moments on the headless backend: the mouse at (320, 240).
    const std::vector<HeadlessFrame> reference = FirstTwoSecondsOnHeadless();
    ASSERT_EQ(reference.back().indices.size(), 640u * 480u);
    fs::create_directories(TEVROLIN_SHOTS_DIR);
    HeadlessWritePng(std::string(TEVROLIN_SHOTS_DIR) + "/01-crosshair-at-320-240-headless.png",
                     reference[0].indices.data(), 640, 480, 640, reference[0].palette.data());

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
    EXPECT_EQ(FewestDifferences(reference,
                                [&](const HeadlessFrame& frame) {
                                    return DifferencesAboveTheGround(crosshair, frame);
                                }),
              0)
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
