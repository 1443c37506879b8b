// The system side of tevrolin.exe, the emulated DirectDraw presented through GDI. The game's
// own declarations (platform/win32.h) and the system's headers cannot meet in one file, so the
// calls cross here in plain types: handles as void*, the message and window-class records as
// pointers to structures whose layout both sides check.
#pragma once

#include <cstdint>

// Once, before the game starts: real pixels on a scaled desktop, and the finest timer.
void GdiStartProcess();
void* GdiInstance();

// The game's window class is registered with a window procedure of ours in front of its own,
// which maps the pointer into the 640 x 480 picture and handles Alt+Enter.
std::uint16_t GdiRegisterClass(const void* windowClass);
// The game's one window: borderless over the whole monitor, whatever size it asks for.
void* GdiCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                      void* instance, void* param);
bool GdiIsGameWindow(void* window);
bool GdiWindowDestroyed();

int GdiShowWindow(void* window, int command);
int GdiUpdateWindow(void* window);
int GdiShowCursor(int show);
void* GdiLoadIconFile(const char* name, unsigned type, int width, int height, unsigned flags);
void* GdiLoadCursor(void* instance, const char* name);
void* GdiStockObject(int object);
std::intptr_t GdiDefWindowProc(void* window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam);
int GdiPeekMessage(void* msg, void* window, unsigned first, unsigned last, unsigned remove);
int GdiGetMessage(void* msg, void* window, unsigned first, unsigned last);
int GdiTranslateMessage(const void* msg);
std::intptr_t GdiDispatchMessage(const void* msg);
std::uint32_t GdiTime();

// A flipped frame: converted at once through its palette; shown by GdiPresent at its retrace.
void GdiConvertFrame(const unsigned char* indices, int pitch, const unsigned char* palette,
                     bool paletteChanged);
void GdiPresent();
