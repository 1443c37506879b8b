// Full screen in one step. SDL's switch waits up to a tenth of a second for the window to
// change; where nothing would change it (no window manager, or a window that already has
// the screen's size) that whole wait is lost before the first frame.
#pragma once

#include <SDL.h>

// Makes the window cover its screen: with a window manager through SDL's desktop full screen,
// on a bare X server by moving and sizing it there (SDL's switch would do nothing there).
// False when it could not.
bool SdlEnterFullScreen(SDL_Window* window);
// Whether the window covers its screen, either way.
bool SdlInFullScreen(SDL_Window* window);
// Back to a window from either way; SDL's part of it as SDL_SetWindowFullscreen(window, 0).
bool SdlLeaveFullScreen(SDL_Window* window);
