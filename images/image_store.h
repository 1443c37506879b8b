// The sprite arena with its page and frame tables, the image list, ANI files and the PCX
// picture stored behind the frames.
#pragma once

#include "display/display.h"

#include <cstdio>

constexpr unsigned char TRANSPARENT_INDEX = 255;
constexpr int ARENA_SIZE = 1000000;
constexpr int PAGE_COUNT = 100;
constexpr int FRAMES_PER_PAGE = 100;

// The pages of the image list that the game draws, and the frames of the HUD's page.
constexpr int PAGE_RIFLEMAN = 0;
constexpr int PAGE_PLAYER = 1;
constexpr int PAGE_HUD = 2;
constexpr int PAGE_HEAVY_GUNNER = 3;
constexpr int PAGE_SPREAD_GUNNER = 4;
constexpr int PAGE_GROUND = 5;
constexpr int PAGE_RUNNER = 6;
constexpr int FRAME_CROSS_HAIR = 0;
constexpr int FRAME_LIFE_ICON = 1;
// A list line with its CR and the NUL behind it.
constexpr int LINE_BUFFER_SIZE = 100;
// The background picture is as large as the screen.
constexpr int PCX_WIDTH = SCREEN_WIDTH;
constexpr int PCX_HEIGHT = SCREEN_HEIGHT;
constexpr int PCX_PICTURE_SIZE = PCX_WIDTH * PCX_HEIGHT;
constexpr int PCX_PALETTE_SIZE = 768;

extern unsigned char SpriteArena[ARENA_SIZE];
extern int ArenaUsed;
extern unsigned char PageFrameCount[PAGE_COUNT];
extern int FrameTable[PAGE_COUNT][FRAMES_PER_PAGE];
extern int BackgroundOffset;
// The colour table of the last PCX picture read, the one handed to ApplyPalette.
extern unsigned char PcxPalette[PCX_PALETTE_SIZE];

void ClearImageStore();
// Puts the arena, its tables, the picture's place and palette and the readers of the image
// list and the PCX file back to the values a run starts with (ClearImageStore keeps
// ArenaUsed; this does not).
void ImageStoreReset();
void ImageListReaderReset();
void PcxReaderReset();

// Longer than any real image list; the bytes beyond are not read.
constexpr long MAX_LIST_BYTES = 1 << 20;
// More lines than the pages and their frames can use: every line brings at least one frame.
constexpr int MAX_LIST_LINES = PAGE_COUNT * FRAMES_PER_PAGE;

// A text file read in blocks, up to the size it had (at most a limit) when reading began.
struct TextReader {
    std::FILE* file;
    long size;
    long position;
    bool failed;
    int length;
    int next;
    unsigned char block[4096];
};

// Starts reading file from its current position; false when its size cannot be measured.
// *cut tells whether the file is longer than limit bytes, of which only limit are read.
bool StartTextReader(TextReader& reader, std::FILE* file, long limit, bool* cut);
// Reads the next CR LF line into buffer (LINE_BUFFER_SIZE bytes). True when the line reached
// the end of the file, in which case it is not to be used. A line too long for the buffer is
// read to its end, the buffer keeps its first bytes and *tooLong is set.
bool ReadTextLine(TextReader& reader, char* buffer, bool* tooLong = nullptr);
void LoadImageList(const char* path);
void LoadAniFile(int page, const char* name);
void LoadPcx(const char* path);
