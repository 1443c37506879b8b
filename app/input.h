// Keyboard and mouse as state: WndProc folds the window messages into these globals and the
// game reads them once per frame.
#pragma once

#include "platform/win32.h"

// The bits of a key's state: the key is down; a release that nobody has consumed yet.
constexpr unsigned char KEY_DOWN = 1;
constexpr unsigned char KEY_RELEASED = 2;
// The states of LeftButton; a release makes the press a click waiting to be consumed.
constexpr unsigned char BUTTON_IDLE = 0;
constexpr unsigned char BUTTON_PRESSED = 1;
constexpr unsigned char BUTTON_CLICKED = 2;

extern unsigned char KeyStates[256];
extern int MouseX;
extern int MouseY;
extern unsigned char LeftButton;
extern unsigned char QuitRequested;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PumpMessages();
bool IsKeyDown(int virtualKey);
bool KeyReleased(int virtualKey);
// No key down, no click, the mouse at (0, 0), no quit request, as before the window exists.
void InputReset();
