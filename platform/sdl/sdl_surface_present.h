// The present path without a renderer, for machines where only software would render: the
// palette table straight into the window's own surface, each game pixel replicated into a
// block of window pixels, and only the rows that changed sent to the screen.
#pragma once

#include "platform/emulated/emulated.h"

#include <SDL.h>

// Takes the window's surface; false when the window has none.
bool SurfaceScreenOpen(SDL_Window* window);
void SurfaceScreenClose();
// Converts the rows of the new front buffer that differ from the ones shown.
void SurfaceScreenFrame(const EmulatedFrame& frame);
// Sends the converted rows to the screen.
void SurfaceScreenPresent();
