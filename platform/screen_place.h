// Where the 640 x 480 picture goes in a window, and which game pixel a point of the window
// shows: as large as fits with its shape kept, centred, bars on two sides where the shapes
// differ. One mapping for every backend that scales the picture (the desktop's present paths
// and pointer, tevrolin.exe's window, the browser's canvas); it needs no other header.
#pragma once

#include "platform/screen_size.h"

struct ScreenPlace {
    int x = 0;
    int y = 0;
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
};

// In an area of width x height pixels; the wider side gets the bars. An empty area gets the
// picture at 1x.
inline ScreenPlace PlacePicture(int width, int height) {
    ScreenPlace place;
    if (width <= 0 || height <= 0) {
        return place;
    }
    long long across = static_cast<long long>(width) * SCREEN_HEIGHT;
    long long down = static_cast<long long>(height) * SCREEN_WIDTH;
    if (across >= down) {
        place.height = height;
        place.width = static_cast<int>(down / SCREEN_HEIGHT);
    } else {
        place.width = width;
        place.height = static_cast<int>(across / SCREEN_WIDTH);
    }
    place.x = (width - place.width) / 2;
    place.y = (height - place.height) / 2;
    return place;
}

// The largest whole multiple of the picture that fits an area of width x height, for a window
// whose size the program chooses; 1 where nothing larger fits.
inline int WholeScale(int width, int height) {
    int across = width / SCREEN_WIDTH;
    int down = height / SCREEN_HEIGHT;
    int scale = across < down ? across : down;
    return scale > 1 ? scale : 1;
}

// The first pixel of an area's row (or column) of `size` pixels from `offset` that shows
// screen pixel i of `count`: the first whose centre lies on it, as nearest-neighbour scaling
// samples; i = count gives the end of the last one.
inline int BlockStart(int offset, int size, int count, int i) {
    return offset + static_cast<int>((2LL * i * size + count - 1) / (2LL * count));
}

// The game pixel drawn at a point of the area (the one the point's centre lies on), clamped to
// the screen, so that the pointer names the pixel it is seen over, bars included.
inline void PointOnScreen(const ScreenPlace& place, int* x, int* y) {
    long long sx = (2LL * (*x - place.x) + 1) * SCREEN_WIDTH;
    long long sy = (2LL * (*y - place.y) + 1) * SCREEN_HEIGHT;
    sx = sx < 0 ? 0 : sx / (2LL * place.width);
    sy = sy < 0 ? 0 : sy / (2LL * place.height);
    *x = static_cast<int>(sx < SCREEN_WIDTH ? sx : SCREEN_WIDTH - 1);
    *y = static_cast<int>(sy < SCREEN_HEIGHT ? sy : SCREEN_HEIGHT - 1);
}

// A point of the area that shows a game pixel, for putting the pointer on it: the first of
// its block, which PointOnScreen maps back to the same pixel.
inline void PointInArea(const ScreenPlace& place, int screenX, int screenY, int* x, int* y) {
    *x = BlockStart(place.x, place.width, SCREEN_WIDTH, screenX);
    *y = BlockStart(place.y, place.height, SCREEN_HEIGHT, screenY);
}
