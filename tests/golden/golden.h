// Golden frames: the real game run on the headless backend from a fresh copy of the data
// directory, with scripted input and a clock that advances 1/60 s per frame, compared frame
// by frame with stored hashes of the presented picture (indices and palette).
#pragma once

#include "tools/scripted_game/scripted_run.h"

#include <string>
#include <vector>

// A frame to compare: its number, a name for the pictures, and the stored hash.
struct GoldenFrame {
    int frame;
    const char* name;
    const char* hash;
};

struct ScriptedRun {
    std::vector<std::string> hashes; // one per GoldenFrame, in order
    std::vector<HeadlessFrame> frames;
    int presented = 0;
};

// Plays the script in a fresh copy of the data directory through frame `lastFrame`, then
// releases Esc; keeps the frames asked for.
ScriptedRun RunScriptedGame(const std::vector<ScriptedInput>& script, int lastFrame,
                            const std::vector<GoldenFrame>& keep);

// 64-bit FNV-1a of the 640 x 480 indices followed by the 768 palette bytes, as hex.
std::string FrameHash(const HeadlessFrame& frame);

// Checks every kept frame against its hash. A frame that matches is kept in the build
// directory as the last good picture; one that does not is written as a PNG beside the
// last good one and their difference. With TEVROLIN_GOLDEN_PRINT=1 in the environment the
// actual hashes are printed as a table to paste.
void ExpectGoldenFrames(const std::vector<GoldenFrame>& golden, const ScriptedRun& run);
