#include "display/display.h"

HWND MainWindow;
LPDIRECTDRAW DirectDrawObject;
LPDIRECTDRAWSURFACE PrimarySurface;
LPDIRECTDRAWSURFACE BackSurface;
unsigned char* BackBits;
int Pitch;
int RowOffset[480];
DWORD StartTime;
double FrameCount;

bool DisplayComplete;
int FailedLocks;
