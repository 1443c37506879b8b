// What the parts of the desktop backend share: the one SDL window and its state.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

// The game window (null before CreateWindowExA or after SDL failed to start).
SDL_Window* SdlWindow();
// True once the window was destroyed (a close from the desktop); it is then only hidden,
// so that the display can still be released in order.
bool SdlWindowDestroyed();
// Switches between desktop full screen and a window (Alt+Enter).
void SdlToggleFullscreen();
// Moves and sizes the window to cover its screen, before it is made full screen.
void SdlCoverDisplay(SDL_Window* window);
// Reports an SDL failure once, on stderr, with SDL's own message.
void SdlReportError(const char* what);

// The pacing of the emulated 60 Hz display (sdl_pacing.cpp): SdlStartRetraces when a
// renderer has been made for the display, SdlWaitForRetrace before each present, which
// returns at the next retrace of a steady 60 Hz clock, and SdlPresented after it, which
// watches the real present interval and gives up vsync on a monitor slower than 60 Hz.
void SdlStartRetraces(SDL_Renderer* renderer);
void SdlWaitForRetrace();
void SdlPresented();
