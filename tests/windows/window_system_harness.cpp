// The window table's harness on the system's own window calls: a plain second window stands
// for another window, and input is posted as the system posts it.
#include "tests/platform/window_harness.h"

namespace {

HWND Other;

} // namespace

void WindowHarnessStart() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

HINSTANCE WindowHarnessInstance() {
    return GetModuleHandleA(nullptr);
}

bool WindowHarnessIsEmulation() {
    return false;
}

void WindowHarnessPostInput(HWND gameWindow, UINT message, WPARAM wParam) {
    PostMessageA(gameWindow, message, wParam, 0);
}

void WindowHarnessPostTo(HWND window, UINT message, WPARAM wParam) {
    PostMessageA(window, message, wParam, 0);
}

HWND WindowHarnessOtherWindow() {
    if (Other == nullptr) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = WindowHarnessInstance();
        windowClass.lpszClassName = "WindowTableOther";
        RegisterClassExA(&windowClass);
        Other = CreateWindowExA(0, "WindowTableOther", "Other", WS_POPUP, 0, 0, 64, 64, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    }
    return Other;
}

void WindowHarnessEnd(HWND gameWindow) {
    if (gameWindow != nullptr && IsWindow(gameWindow)) {
        DestroyWindow(gameWindow);
    }
    if (Other != nullptr && IsWindow(Other)) {
        DestroyWindow(Other);
    }
    Other = nullptr;
    WindowHarnessStart();
}
