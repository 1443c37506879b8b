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

// Whether the window is shown through XWayland (an X server inside a Wayland session): there
// a hidden pointer held in the window, or put somewhere by the program, makes the server lock
// it, and absolute pointers (tablets, a virtual machine's, remote desktops) stop mapping.
bool SdlOnXWayland(SDL_Window* window);
// Whether the window is a native Wayland one, whose pointer a program cannot put anywhere.
bool SdlOnWayland();
// Where the pointer is in the window's points, from the server where it can tell (X11) and
// else from the last event; false when that is not known (a native Wayland pointer outside).
bool SdlPointerInWindow(SDL_Window* window, int* x, int* y);
// Holds the pointer in the window (full screen) or lets it go; under XWayland it is never held.
void SdlHoldPointer(SDL_Window* window, bool hold);
// The place and size the window really has on the screen: a window manager may keep another
// size than the program asked for, without telling SDL (a tiling one keeps its tile).
void SdlRealWindowPlace(SDL_Window* window, SDL_Rect* place);
// The client size of the window Alt+Enter makes: the picture at the largest whole multiple
// that fits the work area of the window's display with room for its frame.
void SdlWindowedSize(SDL_Window* window, int* width, int* height);
// Centres a window of this client size in the work area of its display (SDL's own centring
// takes the size SDL last heard of, which a window manager may not have given yet).
void SdlCentreWindow(SDL_Window* window, int width, int height);
