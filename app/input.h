// Keyboard and mouse as state: WndProc folds the window messages into these globals and the
// game reads them once per frame.
#pragma once

#include "platform/win32.h"

// Bit 0: the key is down. Bit 1: a release that nobody has consumed yet.
extern unsigned char KeyStates[256];
extern int MouseX;
extern int MouseY;
// 0 idle, 1 pressed, 2 released: a click waiting to be consumed.
extern unsigned char LeftButton;
extern unsigned char QuitRequested;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PumpMessages();
bool IsKeyDown(int virtualKey);
bool KeyReleased(int virtualKey);
// No key down, no click, the mouse at (0, 0), no quit request, as before the window exists.
void InputReset();
