// The program's spine: the window, start-up, the frame loop, shutdown, and the composition
// of every frame with its head-up display.
#pragma once

#include "platform/win32.h"

void LogRunStart();
void RunGame();
void LogRunEnd();
// The score the game ended with (or has now, while it runs): what an end screen or a closing
// line tells the player, since the window closes as the game ends.
int FinalScore();
// Puts the run's start time and the ground strips' scroll back to the values a run starts with.
void AppReset();

// [0] the front ground strip, [1] the rear one; pixels, 0 to 639.
extern int ScrollOffset[2];
void ComposeFrame();
void DrawScore();
