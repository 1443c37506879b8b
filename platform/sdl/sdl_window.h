// The desktop backend's one window, as the display side needs it.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

// The game window (null before CreateWindowExA, or after SDL failed to start).
SDL_Window* SdlWindow();
// Whether CreateWindowExA found no display to show the game on (and said so on the terminal);
// DirectDrawCreate then fails, and the program's exit status is not 0.
bool SdlNoDisplay();
// Whether the handle is the game window's; and whether that window was destroyed (a close
// from the desktop), after which it is only hidden, so the display can be released in order.
bool SdlIsGameWindow(HWND window);
bool SdlWindowDestroyed();
// Switches between desktop full screen and a window (Alt+Enter).
void SdlToggleFullscreen();
// Frees the window and the icons loaded for it; at the program's end, after the display.
void SdlDestroyWindow();
