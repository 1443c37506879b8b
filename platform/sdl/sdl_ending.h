// The ways a run of the desktop program can end besides Esc and a close from the desktop:
// a signal that ends a terminal's programs, and the X server going away. Each becomes the
// window's close request, so the game ends its frame loop and writes its closing lines.
#pragma once

#include <SDL.h>

// SIGINT, SIGTERM, SIGHUP and SIGQUIT ask the run to end (SDL then leaves SIGINT and SIGTERM
// to us), and SIGXFSZ is ignored, so that a file-size limit fails the report's writes instead
// of ending the program. Called first in main, so that a signal in the first milliseconds,
// while SDL starts, still ends the run with its closing lines.
void SdlWatchSignals();

// Watches the X connection of the window, when it has one: its loss loses the display's
// surfaces and asks the run to end instead of ending the process on the spot.
void SdlWatchDisplay(SDL_Window* window);

// True, once, when a signal or the display's loss has asked the run to end.
bool SdlTakeEndRequest();

// Whether the X server went away; nothing may be drawn, shown or freed through SDL after.
bool SdlDisplayLost();
