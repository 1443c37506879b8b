// Placeholder until the display lands: no surfaces, frames only counted.
#include "display/display.h"

LPDIRECTDRAW DirectDrawObject;
LPDIRECTDRAWSURFACE PrimarySurface;
LPDIRECTDRAWSURFACE BackSurface;
unsigned char* BackBits;
int Pitch;
int RowOffset[480];
DWORD StartTime;
double FrameCount;

void DisplayInit() {
    StartTime = timeGetTime();
}
void LockBackBuffer() {}
void PresentFrame() {
    FrameCount += 1.0;
}
void DisplayShutdown() {}
bool DisplayReady() {
    return true;
}
void ApplyPalette(const unsigned char*) {}
void PutPixel(int, int, unsigned char) {}
void ClearFrame(unsigned char) {}
