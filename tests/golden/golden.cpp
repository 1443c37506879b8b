/*
 * Plays a scripted run of the game, hashes the chosen frames and compares them with stored hashes.
 * RunScriptedGame fills frames and hashes in the order of the requested list, and
 * ExpectGoldenFrames pairs them by index, so both must get the same list. A frame that matches is
 * saved in the build directory, where a later mismatch finds it for a side-by-side picture.
 */
#include "tests/golden/golden.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string PicturesDirectory() {
    std::string dir = std::string(TEVROLIN_BINARY_DIR) + "/golden";
    fs::create_directories(dir + "/good");
    return dir;
}

// The .frame file holds the raw indices followed by the palette and is what WriteMismatch reads
// back; the PNG is for viewing.
void SaveGood(const std::string& name, const HeadlessFrame& frame) {
    std::string bytes(frame.indices.begin(), frame.indices.end());
    bytes.append(frame.palette.begin(), frame.palette.end());
    WriteFileBytes(PicturesDirectory() + "/good/" + name + ".frame", bytes);
    HeadlessWritePng(PicturesDirectory() + "/good/" + name + ".png", frame.indices.data(), 640, 480,
                     640, frame.palette.data());
}

// The last good picture, the actual one and their difference (white where they differ), side
// by side in the actual frame's colours.
void WriteMismatch(const std::string& name, const HeadlessFrame& actual) {
    std::string dir = PicturesDirectory();
    std::string good = ReadFileBytes(dir + "/good/" + name + ".frame");
    // Only a file of 307200 + 768 = 307968 bytes counts as a good picture; otherwise the left and
    // right panels stay 0.
    bool haveGood = good.size() == 640u * 480u + 768u;
    std::vector<unsigned char> sheet(1920u * 480u, 0);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            std::size_t i = std::size_t(y) * 640 + std::size_t(x);
            unsigned char now = actual.indices[i];
            unsigned char was = haveGood ? static_cast<unsigned char>(good[i]) : 0;
            sheet[std::size_t(y) * 1920 + std::size_t(x)] = was;
            sheet[std::size_t(y) * 1920 + 640 + std::size_t(x)] = now;
            // Only indices are compared here, so a frame that differs in its palette alone fails
            // its hash but leaves this panel at 0.
            sheet[std::size_t(y) * 1920 + 1280 + std::size_t(x)] =
                (haveGood && was != now) ? 255 : 0;
        }
    }
    std::string path = dir + "/" + name + "-mismatch.png";
    HeadlessWritePng(path, sheet.data(), 1920, 480, 1920, actual.palette.data());
    HeadlessWritePng(dir + "/" + name + "-actual.png", actual.indices.data(), 640, 480, 640,
                     actual.palette.data());
    ADD_FAILURE() << "frame " << name << " differs; see " << path
                  << (haveGood ? " (last good | actual | difference)"
                               : " (no last good picture in this build directory)");
}

} // namespace

ScriptedRun RunScriptedGame(const std::vector<ScriptedInput>& script, int lastFrame,
                            const std::vector<GoldenFrame>& keep) {
    std::vector<int> frames;
    for (const GoldenFrame& g : keep) {
        frames.push_back(g.frame);
    }
    TempDirectory dir;
    CopyDataDirectoryHere();
    PlayedScript played = PlayScript(script, lastFrame, frames);
    ScriptedRun run;
    run.frames = played.frames;
    run.presented = played.presented;
    for (const HeadlessFrame& frame : run.frames) {
        // An empty hash marks a frame that was never presented.
        run.hashes.push_back(frame.indices.empty() ? "" : FrameHash(frame));
    }
    return run;
}

// Mixes in the indices first and the palette after them. The constants, this order and the 16
// padded hex digits are all part of the stored hashes, so changing one invalidates every golden
// value.
std::string FrameHash(const HeadlessFrame& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (unsigned char byte : frame.indices) {
        add(byte);
    }
    for (unsigned char byte : frame.palette) {
        add(byte);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void ExpectGoldenFrames(const std::vector<GoldenFrame>& golden, const ScriptedRun& run) {
    const char* print = std::getenv("TEVROLIN_GOLDEN_PRINT");
    for (std::size_t i = 0; i < golden.size(); ++i) {
        const GoldenFrame& g = golden[i];
        // Printed before any check, in the form of a golden table entry, so that new hashes appear
        // even for frames that fail.
        if (print != nullptr && *print == '1') {
            std::printf("    {%d, \"%s\", \"%s\"},\n", g.frame, g.name, run.hashes[i].c_str());
        }
        if (run.hashes[i].empty()) {
            ADD_FAILURE() << "frame " << g.frame << " (" << g.name << ") was never presented";
            continue;
        }
        if (run.hashes[i] == g.hash) {
            // Saved on a match only, so a failing run leaves the last good picture in place for
            // comparison.
            SaveGood(g.name, run.frames[i]);
        } else {
            WriteMismatch(g.name, run.frames[i]);
            EXPECT_EQ(run.hashes[i], g.hash) << "frame " << g.frame << " (" << g.name << ")";
        }
    }
}
