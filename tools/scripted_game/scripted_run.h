// The real game played on the headless backend with scripted input and a clock that advances
// 1/60 s per frame; the golden frames and the README's screenshot are frames of such runs.
#pragma once

#include "platform/headless.h"

#include <vector>

// A message posted just before the pump of the given frame (frame 0 is the first one).
struct ScriptedInput {
    int frame;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

ScriptedInput KeyDownAt(int frame, int virtualKey);
ScriptedInput KeyUpAt(int frame, int virtualKey);
ScriptedInput MouseMoveAt(int frame, int x, int y);
ScriptedInput LeftDownAt(int frame);
ScriptedInput LeftUpAt(int frame);

struct PlayedScript {
    // One per frame asked for, in order; a frame never presented is left empty.
    std::vector<HeadlessFrame> frames;
    int presented = 0;
};

// Runs the game's entry point in the current directory, which holds the data directory's
// files, through frame lastFrame, then releases Esc; keeps the frames numbered in keep.
PlayedScript PlayScript(const std::vector<ScriptedInput>& script, int lastFrame,
                        const std::vector<int>& keep);
