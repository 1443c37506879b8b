// The display interfaces the game calls (placeholder until the display lands).
#pragma once

#include "platform/win32.h"

struct IDirectDraw;
struct IDirectDrawSurface;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
