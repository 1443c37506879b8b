// Shared by the image fuzz targets: a fresh store per input, the report kept from growing,
// and every stored frame drawn at positions that cut it at each edge.
#pragma once

#include "images/image_store.h"
#include "images/sprite.h"
#include "report/report.h"
#include "tests/support/test_screen.h"

#include <cstdint>
#include <cstdio>
#include <string>

inline void StartInput() {
    StartReport();
    ClearImageStore();
    ArenaUsed = 0;
    BackgroundOffset = 0;
}

inline void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

inline TestScreen& Screen() {
    static TestScreen screen(704);
    return screen;
}

// Whole, cut at the left and top, cut at the right and bottom, and far off the screen.
inline void DrawAt(int frame, int positionCount = 5) {
    Screen();
    static const int positions[][2] = {{-17, -5}, {630, 470}, {0, 0}, {300, 200}, {-1000, 3}};
    for (int i = 0; i < positionCount; ++i) {
        DrawSprite(positions[i][0], positions[i][1], frame);
    }
}

// Nothing may be drawn into the bytes right of column 639.
inline void CheckPadding() {
    if (!Screen().paddingUntouched()) {
        __builtin_trap();
    }
}

inline void DrawEveryFrame() {
    for (int page = 0; page < PAGE_COUNT; ++page) {
        for (int frame = 0; frame < PageFrameCount[page]; ++frame) {
            DrawAt(FrameTable[page][frame]);
        }
    }
    CheckPadding();
}
