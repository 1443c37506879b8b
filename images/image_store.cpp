// Placeholder until the image store lands.
#include "images/image_store.h"
#include "images/sprite.h"

unsigned char SpriteArena[1000000];
int ArenaUsed;
unsigned char PageFrameCount[100];
int FrameTable[100][100];
int BackgroundOffset;

void ClearImageStore() {}
void LoadImageList(const char*) {}
void LoadAniFile(int, const char*) {}
void LoadPcx(const char*) {}
void DrawSprite(int, int, int) {}
