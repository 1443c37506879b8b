/*
 * Holds the state the display code shares; pixel drawing stops while BackBits is null, as after
 * DisplayReset.
 */
#include "display/display.h"

#include <cstring>

HWND MainWindow;
LPDIRECTDRAW DirectDrawObject;
LPDIRECTDRAWSURFACE PrimarySurface;
LPDIRECTDRAWSURFACE BackSurface;
unsigned char* BackBits;
int Pitch;
int RowOffset[SCREEN_HEIGHT];
DWORD StartTime;
double FrameCount;

bool DisplayComplete;
// Counts consecutive failures: a lock that yields pixels puts it back to 0.
int FailedLocks;

void DisplayReset() {
    MainWindow = nullptr;
    DirectDrawObject = nullptr;
    PrimarySurface = nullptr;
    BackSurface = nullptr;
    BackBits = nullptr;
    Pitch = 0;
    std::memset(RowOffset, 0, sizeof RowOffset);
    StartTime = 0;
    FrameCount = 0.0;
    DisplayComplete = false;
    FailedLocks = 0;
}
