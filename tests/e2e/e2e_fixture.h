// What every run of a real program under a virtual X server checks: its report against the
// lines the game's own loaders write here, and its screen against the game's sprites.
#pragma once

#include "tests/e2e/e2e_support.h"
#include "tests/golden/golden.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

class RealProgramTest : public ::testing::Test {
protected:
    // Starts the X server and loads the data with the game's own code in a reference copy;
    // false when no X server can be started. The program then runs in gameDirectory.
    bool StartScreenAndReference(int width = 640, int height = 480);
    // The reference copy alone, for a program shown on another kind of display.
    void StartReference();
    // Copies the regular files of a directory (a data directory, an unpacked package) into
    // gameDirectory.
    void CopyIntoGame(const std::string& from) const;

    std::vector<std::string> GameReport() const;
    static std::vector<std::string> ReadReportLinesIn(const std::string& path);
    // Every line a run writes before its frame loop, in order.
    std::vector<std::string> StartUpLines() const;
    // Checks the report of a run that ended normally and returns its average frame rate.
    double ExpectNormalRunReport() const;

    // The share of a stored frame's opaque pixels that the screenshot shows at (x, y).
    double FrameMatch(const Screenshot& shot, int offset, int x, int y) const;
    // Whether the cross-hair is drawn centred within one game pixel of (x, y) of a 640 x 480
    // screenshot.
    bool CrossHairNear(const Screenshot& game, int x, int y) const;
    // The x at which the player's standing frame best matches the screenshot, on row 200.
    int FindPlayerX(const Screenshot& shot) const;
    // Whether the score reads exactly this text, right-aligned at x 630 in the HUD colour.
    bool ScoreReads(const Screenshot& shot, const std::string& text) const;

    TempDirectory dir;
    VirtualScreen screen;
    std::string gameDirectory;
    std::array<std::uint32_t, 256> palette{};
    std::vector<std::string> loaderLines;
};

// Pixels of rows 0 to 363 where the screenshot differs from a headless frame: the ground
// strips below them move with every frame.
int DifferencesAboveTheGround(const Screenshot& shot, const HeadlessFrame& frame);

// The headless frames 3 to 121 with the mouse at (320, 240): the first enemy enters at frame
// 61 and the second at 122. The real program spawns by the wall clock, so on a loaded machine
// the first enemy may come at an earlier frame, but from then on each frame moves it one step:
// what the real program shows in its first two seconds is one of these frames.
std::vector<HeadlessFrame> FirstTwoSecondsOnHeadless();

// The fewest differences between a screenshot and any of the frames, as `differences` counts
// them for one frame.
template <typename Differences>
int FewestDifferences(const std::vector<HeadlessFrame>& frames, Differences differences) {
    int fewest = -1;
    for (const HeadlessFrame& frame : frames) {
        int count = differences(frame);
        fewest = fewest < 0 || count < fewest ? count : fewest;
        if (fewest == 0) {
            break;
        }
    }
    return fewest;
}
