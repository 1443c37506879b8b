// The size of the game's screen in pixels: the one display mode the game sets, the frame every
// backend shows. No other header is needed for it, so that any file can name it.
#pragma once

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
