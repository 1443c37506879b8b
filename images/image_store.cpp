/*
 * Holds the storage that the image loaders fill and the drawing reads: frames and a picture lie
 * one behind another in SpriteArena, ArenaUsed is its first free byte, and FrameTable keeps each
 * frame's offset by page and number.
 */
#include "images/image_store.h"

#include <cstring>

unsigned char SpriteArena[ARENA_SIZE];
int ArenaUsed;
unsigned char PageFrameCount[PAGE_COUNT];
int FrameTable[PAGE_COUNT][FRAMES_PER_PAGE];
int BackgroundOffset;
unsigned char PcxPalette[PCX_PALETTE_SIZE];

// ArenaUsed stays: the store only ever grows within a run.
void ClearImageStore() {
    std::memset(PageFrameCount, 0, sizeof PageFrameCount);
    std::memset(FrameTable, 0, sizeof FrameTable);
    std::memset(SpriteArena, 0, sizeof SpriteArena);
}

void ImageStoreReset() {
    std::memset(SpriteArena, 0, sizeof SpriteArena);
    ArenaUsed = 0;
    std::memset(PageFrameCount, 0, sizeof PageFrameCount);
    std::memset(FrameTable, 0, sizeof FrameTable);
    BackgroundOffset = 0;
    std::memset(PcxPalette, 0, sizeof PcxPalette);
    ImageListReaderReset();
    PcxReaderReset();
}
