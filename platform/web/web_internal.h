// What the parts of the browser backend share: the calls into the page (web_library.js)
// and the pacing of the emulated 60 Hz display.
#pragma once

#include "platform/win32.h"

extern "C" {
// Takes the page's oldest input as a window message; 0 when there is none.
int tevrolin_web_next_message(UINT* message, WPARAM* wParam, LPARAM* lParam);
// The page's clock in milliseconds, standing still while the page is hidden.
double tevrolin_web_now();
// Yields to the page until its next animation frame and gives that frame's time stamp.
double tevrolin_web_animation_frame();
// Draws 640 x 480 palette indices (rows `pitch` bytes apart) through 256 RGB triples.
void tevrolin_web_present(const unsigned char* indices, int pitch, const unsigned char* palette);
// Hides or shows the pointer over the canvas.
void tevrolin_web_show_pointer(int show);
// Tells the page the game has ended, so that it can show the report.
void tevrolin_web_game_ended(int exitCode);
}

// Returns at the next retrace of a steady 60 Hz clock driven by the page's animation frames.
void WebWaitForRetrace();
