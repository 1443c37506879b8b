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

// The first pixel of an area's row (or column) of `size` pixels from `offset` that shows
// screen pixel i of `count`: the first whose centre lies on it, as nearest-neighbour scaling
// samples; i = count gives the end of the last one.
inline int BlockStart(int offset, int size, int count, int i) {
    return offset + static_cast<int>((2LL * i * size + count - 1) / (2LL * count));
}

// The screen pixel drawn at a point of the area (the one its centre lies on), clamped to the
// screen, so that the pointer names the pixel it is seen over.
inline void PointOnScreen(const ScreenPlace& place, int* x, int* y) {
    long long sx = (2LL * (*x - place.x) + 1) * EMULATED_WIDTH;
    long long sy = (2LL * (*y - place.y) + 1) * EMULATED_HEIGHT;
    sx = sx < 0 ? 0 : sx / (2LL * place.width);
    sy = sy < 0 ? 0 : sy / (2LL * place.height);
    *x = static_cast<int>(sx < EMULATED_WIDTH ? sx : EMULATED_WIDTH - 1);
    *y = static_cast<int>(sy < EMULATED_HEIGHT ? sy : EMULATED_HEIGHT - 1);
}

// A point of the area that shows a screen pixel: the first of its block.
inline void PointInArea(const ScreenPlace& place, int screenX, int screenY, int* x, int* y) {
    *x = BlockStart(place.x, place.width, EMULATED_WIDTH, screenX);
    *y = BlockStart(place.y, place.height, EMULATED_HEIGHT, screenY);
}
