// Shared by the image fuzz targets: a store as new for each input, the report kept from growing,
// and every stored frame drawn at positions that cut it at each edge, by both ways of finding
// its opaque pixels, which must give the same screen.
#pragma once

#include "images/image_store.h"
#include "images/sprite.h"
#include "images/sprite_paths.h"
#include "report/report.h"
#include "tests/support/test_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// The arena ranges the loaders of one input wrote: only these are put back to zero before
// the next input, as the frame tables' rows that were filled, instead of the whole store.
struct ArenaRange {
    int from;
    int to;
};
inline ArenaRange TouchedArena[4];
inline int TouchedCount;

// Runs a loader, noting the arena it may have written.
template <class Load> void Touching(Load load) {
    int from = ArenaUsed;
    load();
    if (ArenaUsed > from && TouchedCount < 4) {
        TouchedArena[TouchedCount++] = {from, ArenaUsed};
    }
}

inline void StartInput() {
    StartReport();
    for (int i = 0; i < TouchedCount; ++i) {
        std::memset(SpriteArena + TouchedArena[i].from, 0,
                    std::size_t(TouchedArena[i].to - TouchedArena[i].from));
    }
    TouchedCount = 0;
    for (int page = 0; page < PAGE_COUNT; ++page) {
        std::memset(FrameTable[page], 0, sizeof FrameTable[page][0] * PageFrameCount[page]);
        PageFrameCount[page] = 0;
    }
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

// What a hostile directory may hold under a file's name, chosen by two bits of the input:
// the file itself, nothing, a directory, or a link to itself (there, but never opened).
inline void PlantInput(const char* name, const std::uint8_t* data, std::size_t size, int kind) {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
    switch (kind & 3) {
    case 0:
        WriteInput(name, data, size);
        break;
    case 2:
        std::filesystem::create_directory(name, ignored);
        break;
    case 3:
        std::filesystem::create_symlink(name, name, ignored);
        break;
    default:
        break;
    }
}

inline TestScreen& Screen() {
    static TestScreen screen(704);
    return screen;
}

// The same draws again through the portable way of finding opaque pixels.
inline TestScreen& PortableScreen() {
    static TestScreen screen(704);
    return screen;
}

// Whole, cut at the left and top, cut at the right and bottom, and far off the screen.
inline void DrawAt(int frame, int positionCount = 5) {
    static const int positions[][2] = {{-17, -5}, {630, 470}, {0, 0}, {300, 200}, {-1000, 3}};
    PortableScreen().makeCurrent();
    for (int i = 0; i < positionCount; ++i) {
        DrawSpritePortable(positions[i][0], positions[i][1], frame);
    }
    Screen().makeCurrent();
    for (int i = 0; i < positionCount; ++i) {
        DrawSprite(positions[i][0], positions[i][1], frame);
    }
}

// Nothing may be drawn into the bytes right of column 639, and both ways drew the same.
inline void CheckPadding() {
    if (!Screen().paddingUntouched() || Screen().bytes() != PortableScreen().bytes()) {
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
