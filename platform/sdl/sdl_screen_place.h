// Where the 640 x 480 picture goes in a window: as large as fits with its shape kept, centred,
// bars on two sides where the shapes differ. Both present paths and the mouse use it.
#pragma once

#include "platform/emulated/emulated.h"

struct ScreenPlace {
    int x = 0;
    int y = 0;
    int width = EMULATED_WIDTH;
    int height = EMULATED_HEIGHT;
};

// In an area of width x height pixels; the wider side gets the bars.
inline ScreenPlace PlacePicture(int width, int height) {
    ScreenPlace place;
    if (width <= 0 || height <= 0) {
        return place;
    }
    long long across = static_cast<long long>(width) * EMULATED_HEIGHT;
    long long down = static_cast<long long>(height) * EMULATED_WIDTH;
    if (across >= down) {
        place.height = height;
        place.width = static_cast<int>(down / EMULATED_HEIGHT);
    } else {
        place.width = width;
        place.height = static_cast<int>(across / EMULATED_WIDTH);
    }
    place.x = (width - place.width) / 2;
    place.y = (height - place.height) / 2;
    return place;
}

// The screen pixel under a point of the area, clamped to the screen.
inline void PointOnScreen(const ScreenPlace& place, int* x, int* y) {
    long long sx = (static_cast<long long>(*x) - place.x) * EMULATED_WIDTH;
    long long sy = (static_cast<long long>(*y) - place.y) * EMULATED_HEIGHT;
    sx = sx < 0 ? 0 : sx / place.width;
    sy = sy < 0 ? 0 : sy / place.height;
    *x = static_cast<int>(sx < EMULATED_WIDTH ? sx : EMULATED_WIDTH - 1);
    *y = static_cast<int>(sy < EMULATED_HEIGHT ? sy : EMULATED_HEIGHT - 1);
}

// The point of the area at the centre of a screen pixel.
inline void PointInArea(const ScreenPlace& place, int screenX, int screenY, int* x, int* y) {
    *x = place.x + static_cast<int>((2LL * screenX + 1) * place.width / (2 * EMULATED_WIDTH));
    *y = place.y + static_cast<int>((2LL * screenY + 1) * place.height / (2 * EMULATED_HEIGHT));
}
