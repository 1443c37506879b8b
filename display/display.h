// The exclusive 640 x 480 x 8 display: set-up, presentation, release, palette and the pixel
// primitives. All drawing writes palette indices at BackBits + RowOffset[y] + x.
#pragma once

#include "platform/ddraw.h"
#include "platform/screen_size.h"
#include "platform/win32.h"

// The game window the display takes over; WinMain sets it once.
extern HWND MainWindow;
extern LPDIRECTDRAW DirectDrawObject;
extern LPDIRECTDRAWSURFACE PrimarySurface;
extern LPDIRECTDRAWSURFACE BackSurface;
extern unsigned char* BackBits;
extern int Pitch;
extern int RowOffset[SCREEN_HEIGHT];
extern DWORD StartTime;
extern double FrameCount;

// Set once DisplayInit has come through all its steps; cleared when the display is released.
extern bool DisplayComplete;
// Back buffer locks that have failed in a row; a success sets it back to 0.
extern int FailedLocks;
// After this many frames in a row without a back buffer the game gives up on the display.
constexpr int MAX_FAILED_LOCKS = 180;

void DisplayInit();
void LockBackBuffer();
void PresentFrame();
void DisplayShutdown();
// Forgets the window, the display objects, the back buffer and the frame count, as before
// DisplayInit; it releases nothing.
void DisplayReset();
// False when there is no display to draw on or show (a failed set-up, a released display, or
// a back buffer that could not be locked for MAX_FAILED_LOCKS frames); the frame loop ends.
bool DisplayReady();

void ApplyPalette(const unsigned char* table);

void PutPixel(int x, int y, unsigned char colour);
void ClearFrame(unsigned char colour);
