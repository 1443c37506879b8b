// What the parts of the browser backend share: the calls into the page (web_library.js).
#pragma once

#include "platform/win32.h"

extern "C" {
// Takes the page's oldest input as a window message; 0 when there is none.
int tevrolin_web_next_message(UINT* message, WPARAM* wParam, LPARAM* lParam);
// The page's clock for timeGetTime in milliseconds: it stands still while the page is hidden.
double tevrolin_web_now();
// The page's steady clock in milliseconds, which the animation frames' time stamps are on.
double tevrolin_web_steady_now();
// Yields to the page until its next animation frame and gives that frame's time stamp.
double tevrolin_web_animation_frame();
// Puts rows first to end (not included) of a picture of width x height RGBA pixels (top row
// first) in the program's memory on the canvas; the other rows are as they were shown.
void tevrolin_web_show(const unsigned char* rgba, int width, int height, int first, int end);
// For the page: the game pixel under a point of the canvas (CSS pixels from its top left) when
// the canvas is width x height, as (y << 16) | x (platform/screen_place.h).
int tevrolin_web_game_point(int x, int y, int width, int height);
// Makes width x height pixels (blue, green, red, alpha; top row first) the page's icon.
void tevrolin_web_set_icon(const unsigned char* pixels, int width, int height);
// Hides or shows the pointer over the canvas.
void tevrolin_web_show_pointer(int show);
// Tells the page the game has ended, so that it can show the score and the report.
void tevrolin_web_game_ended(int exitCode);
// Yields to the page until the player asks for a new run: 1 then, 0 when there will be none.
int tevrolin_web_wait_for_new_run();
}

// Forgets what the display learnt of the page's animation frames, for a test to start anew.
void WebResetDisplay();
