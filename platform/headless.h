// Controls of the in-memory backend for tests, benchmarks, fuzzers and tools: messages the
// test posts, a clock the test sets, a log of the platform calls made. The display side of
// the backend (flip chain, palette, captured frames, faults) is declared further down.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <string>
#include <vector>

// Queues a message for the game window; it is taken by the next PeekMessageA/GetMessageA.
void HeadlessPostMessage(UINT message, WPARAM wParam, LPARAM lParam);
// Helpers for the common messages: a key press or release, a move, a left click's halves.
void HeadlessKeyDown(int virtualKey);
void HeadlessKeyUp(int virtualKey);
void HeadlessMouseMove(int x, int y);
void HeadlessLeftDown();
void HeadlessLeftUp();
// A close request from the desktop: WM_CLOSE, which DefWindowProcA turns into WM_DESTROY.
void HeadlessCloseWindow();
std::size_t HeadlessPendingMessages();

// The millisecond clock behind timeGetTime.
void HeadlessSetTime(DWORD milliseconds);
void HeadlessAdvanceTime(DWORD milliseconds);
DWORD HeadlessTime();

// The one window the game created (null before CreateWindowExA), and whether it was destroyed.
HWND HeadlessWindow();
bool HeadlessWindowDestroyed();
int HeadlessCursorShowCount();

// Every platform call with its arguments, one line each, e.g. "ShowCursor(0)".
const std::vector<std::string>& HeadlessCallLog();
void HeadlessClearCallLog();
void HeadlessLogCall(const std::string& line);

// The instance handle to pass to WinMain.
HINSTANCE HeadlessInstance();
