#include "app/input.h"

#include <cstring>

unsigned char KeyStates[256];
int MouseX;
int MouseY;
unsigned char LeftButton;
unsigned char QuitRequested;

namespace {

MSG Message;

// Key codes come from the message; anything outside the table is not a key the game tracks.
bool IsTrackedKey(WPARAM key) {
    return key < sizeof KeyStates;
}

} // namespace

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        for (unsigned char& state : KeyStates) {
            state = 0;
        }
        return 0;
    case WM_DESTROY:
        QuitRequested = 1;
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat arrives as more key-downs of a key already down and changes nothing.
        if (IsTrackedKey(wParam) && (KeyStates[wParam] & 1) == 0) {
            KeyStates[wParam] = static_cast<unsigned char>(KeyStates[wParam] + 1);
        }
        return 0;
    case WM_KEYUP:
        if (IsTrackedKey(wParam)) {
            KeyStates[wParam] = 2;
        }
        return 0;
    case WM_MOUSEMOVE:
        MouseX = static_cast<int>(static_cast<DWORD>(lParam) & 0xFFFF);
        MouseY = static_cast<int>(static_cast<DWORD>(lParam) >> 16);
        return 0;
    case WM_LBUTTONDOWN:
        LeftButton = 1;
        return 0;
    case WM_LBUTTONUP:
        LeftButton = 2;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void PumpMessages() {
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageA(&Message, nullptr, 0, 0)) {
            TranslateMessage(&Message);
            DispatchMessageA(&Message);
        }
    }
}

bool IsKeyDown(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return false;
    }
    return (KeyStates[virtualKey] & 1) != 0;
}

bool KeyReleased(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return false;
    }
    bool released = (KeyStates[virtualKey] & 2) != 0;
    KeyStates[virtualKey] &= 1;
    return released;
}

void InputReset() {
    std::memset(KeyStates, 0, sizeof KeyStates);
    MouseX = 0;
    MouseY = 0;
    LeftButton = 0;
    QuitRequested = 0;
    std::memset(&Message, 0, sizeof Message);
}
