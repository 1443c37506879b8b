/*
 * Window messages become polled state here: PumpMessages drains the queue, dispatch calls WndProc,
 * and WndProc updates the key table, mouse position, button and quit flag. Posted input reaches
 * that state only through the pump. IsKeyDown looks without changing anything, while KeyReleased
 * consumes the release it reports, so a second call returns false until another key-up arrives.
 */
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
    // WPARAM is unsigned, so this one comparison bounds the index at both ends: 255 passes, 256
    // does not.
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
        if (IsTrackedKey(wParam) && (KeyStates[wParam] & KEY_DOWN) == 0) {
            KeyStates[wParam] = static_cast<unsigned char>(KeyStates[wParam] | KEY_DOWN);
        }
        return 0;
    case WM_KEYUP:
        if (IsTrackedKey(wParam)) {
            KeyStates[wParam] = KEY_RELEASED;
        }
        return 0;
    case WM_MOUSEMOVE:
        MouseX = static_cast<int>(static_cast<DWORD>(lParam) & 0xFFFF);
        MouseY = static_cast<int>(static_cast<DWORD>(lParam) >> 16);
        return 0;
    case WM_LBUTTONDOWN:
        LeftButton = BUTTON_PRESSED;
        return 0;
    case WM_LBUTTONUP:
        LeftButton = BUTTON_CLICKED;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void PumpMessages() {
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_NOREMOVE)) {
        // The peek leaves the message queued; this call removes it, or the loop would never end.
        // WM_QUIT makes it return 0 and is dropped undispatched.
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
    return (KeyStates[virtualKey] & KEY_DOWN) != 0;
}

bool KeyReleased(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return false;
    }
    bool released = (KeyStates[virtualKey] & KEY_RELEASED) != 0;
    // Clears the release but keeps the down bit: a key released and pressed again since the last
    // call holds 3, returns true and stays at 1.
    KeyStates[virtualKey] &= KEY_DOWN;
    return released;
}

void InputReset() {
    std::memset(KeyStates, 0, sizeof KeyStates);
    MouseX = 0;
    MouseY = 0;
    LeftButton = BUTTON_IDLE;
    QuitRequested = 0;
    std::memset(&Message, 0, sizeof Message);
}
