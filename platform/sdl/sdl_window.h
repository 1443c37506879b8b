// The desktop backend's native window, as the display side needs it; the game window itself is
// the emulated core's (platform/emulated/emulated_window.h).
#pragma once

#include "platform/win32.h"

#include <SDL.h>

// The game window (null before CreateWindowExA, or after SDL failed to start).
SDL_Window* SdlWindow();
// Whether CreateWindowExA found no display to show the game on (and said so on the terminal);
// DirectDrawCreate then fails, and the program's exit status is not 0.
bool SdlNoDisplay();
// Switches between desktop full screen and a window (Alt+Enter).
void SdlToggleFullscreen();
// Frees the window and the icons loaded for it; at the program's end, after the display.
void SdlDestroyWindow();
