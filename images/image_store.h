// The sprite arena with its page and frame tables, the image list, ANI files and the PCX
// picture stored behind the frames.
#pragma once

constexpr unsigned char TRANSPARENT_INDEX = 255;

extern unsigned char SpriteArena[1000000];
extern int ArenaUsed;
extern unsigned char PageFrameCount[100];
extern int FrameTable[100][100];
extern int BackgroundOffset;

void ClearImageStore();
void LoadImageList(const char* path);
void LoadAniFile(int page, const char* name);
void LoadPcx(const char* path);
