// What an implementation of the window calls supplies to run the window's behaviour table
// (window_behaviour_test.cpp) besides platform/win32.h itself: the emulated window of each
// backend on the core, or a system's own.
#pragma once

#include "platform/win32.h"

// Before each case: no game window yet, and no message queued for the program.
void WindowHarnessStart();
// The instance the table's class and windows belong to.
HINSTANCE WindowHarnessInstance();
// Whether this is the emulated window, which answers every case as the table says. A system's
// own must agree where the game relies on the answer; elsewhere a difference is printed.
bool WindowHarnessIsEmulation();
// Input as the backend posts it: to the game window, or before there is one, to no window.
void WindowHarnessPostInput(HWND gameWindow, UINT message, WPARAM wParam);
// A message posted to another window than the game's.
void WindowHarnessPostTo(HWND window, UINT message, WPARAM wParam);
// A window that is not the game's, made once per case.
HWND WindowHarnessOtherWindow();
// After each case: the windows of the case let go.
void WindowHarnessEnd(HWND gameWindow);
