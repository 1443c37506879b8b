// The desktop display, as the program's end needs it.
#pragma once

// Frees the renderer and the screen texture if the game left them; before the window goes.
void SdlDestroyScreen();
// Turns a point of the window (mouse events give them) into the pixel of the 640 x 480 screen
// under it, clamped to the screen.
void SdlScreenPoint(int* x, int* y);
// A point of the window that shows a pixel of the 640 x 480 screen, for putting the pointer
// there (platform/screen_place.h).
void SdlWindowPoint(int screenX, int screenY, int* x, int* y);
