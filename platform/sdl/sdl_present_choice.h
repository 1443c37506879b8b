// Which present path the machine gets: a renderer where a real GPU draws, the window's own
// surface where only software would. TEVROLIN_PRESENT=renderer or =surface forces either.
#pragma once

#include "platform/sdl/sdl_resources.h"

enum class PresentPath { Renderer, Surface };

// The path to try: the forced one, else the surface where there is plainly no GPU to render
// with (so that no GPU library is started in vain), else the renderer.
PresentPath ChoosePresentPath();
// A vsynced hardware renderer for the window; null where there is none, or where it turns
// out to draw with a software rasteriser, unless software will do (TEVROLIN_PRESENT forcing
// the renderer, or no other way to present), which then takes any renderer SDL makes.
SdlRendererOwner CreateRenderer(SDL_Window* window, bool softwareWillDo);
