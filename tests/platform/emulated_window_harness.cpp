// The window table's harness on the emulated window: the same for every backend on the core,
// as the window is the core's. A backend whose native window needs more than the core's reset
// runs it before the table.
#include "platform/emulated/emulated_messages.h"
#include "platform/emulated/emulated_window.h"
#include "tests/platform/window_harness.h"

void WindowHarnessStart() {
    EmulatedResetWindow();
}

HINSTANCE WindowHarnessInstance() {
    return nullptr;
}

bool WindowHarnessIsEmulation() {
    return true;
}

void WindowHarnessPostInput(HWND, UINT message, WPARAM wParam) {
    EmulatedPostInput(message, wParam, 0);
}

void WindowHarnessPostTo(HWND window, UINT message, WPARAM wParam) {
    EmulatedPostMessage(window, message, wParam, 0, timeGetTime());
}

// Handles are tokens: one the core never gives out.
HWND WindowHarnessOtherWindow() {
    static int token;
    return reinterpret_cast<HWND>(&token);
}

void WindowHarnessEnd(HWND) {
    EmulatedResetWindow();
}
