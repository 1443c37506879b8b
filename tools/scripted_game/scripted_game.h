// The scripted game of the golden frames: the figure moves, three clicks shoot the first
// enemy down, a runner strikes the figure (frame 455) and a shot hits it (frame 498). Its
// frame SCREENSHOT_FRAME, three enemies on the field, is the README's screenshot.
#pragma once

#include "tools/scripted_game/scripted_run.h"

#include <vector>

constexpr int SCRIPTED_GAME_LAST_FRAME = 500;
constexpr int SCREENSHOT_FRAME = 300;

const std::vector<ScriptedInput>& ScriptedGameInput();
