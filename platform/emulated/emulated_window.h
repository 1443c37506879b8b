// The game window of every backend on the emulated core, written once: its class, the one
// window and its WM_CREATE, the pump's dispatch to the message's window, WM_CLOSE becoming
// WM_DESTROY, the pointer's show count and the stubs the game's class asks for. A backend
// supplies only what differs between them: its native window, the pointer's visibility, the
// icon, and where its input comes from.
#pragma once

#include "platform/win32.h"

#include <string>

// What a backend supplies. Pointers marked "may be null" are optional.
struct EmulatedWindowSide {
    // Makes the native window, hidden, width x height (the screen's size where the game asks
    // for CW_USEDEFAULT), with the class's icon (null for none); false when it cannot, and
    // CreateWindowExA then returns null. May be null: nothing to make.
    bool (*make)(const char* title, int width, int height, HICON icon) = nullptr;
    // Shows the native window and brings it to the front (ShowWindow). May be null.
    void (*show)() = nullptr;
    // Hides it once the game window is destroyed; the display is released afterwards, in
    // order. May be null.
    void (*hide)() = nullptr;
    // The pointer over the window shown (ShowCursor's count is 0 or more) or hidden. May be
    // null.
    void (*showPointer)(bool shown) = nullptr;
    // LoadImageA of an icon file: a handle for the class, null when there is none.
    HICON (*loadIcon)(const char* name) = nullptr;
    // Posts what the input became since the last call (EmulatedPostInput); PeekMessageA and
    // GetMessageA call it first. May be null.
    void (*takeInput)() = nullptr;
    // GetMessageA on an empty queue: waits for input and posts it; false when there is
    // nothing to wait for, and the game then gets a quit message. May be null (never waits).
    bool (*waitForInput)() = nullptr;
    // The millisecond clock of timeGetTime and of the messages' time stamps.
    DWORD (*time)() = nullptr;
    // One line per window call with its arguments, e.g. "ShowCursor(0)". May be null.
    void (*logCall)(const std::string& line) = nullptr;
};

// Each backend on the core defines this once: its side of the window.
const EmulatedWindowSide& EmulatedBackendWindow();

// The game window (null before CreateWindowExA succeeded), whether it was destroyed, and
// whether a handle is that window while it can own the display.
HWND EmulatedWindow();
bool EmulatedWindowDestroyed();
bool EmulatedIsGameWindow(HWND window);
// ShowCursor's count: 0 at the start, the pointer shown while it is 0 or more.
int EmulatedCursorCount();
// Posts a message of the backend's input to the game window; before the window exists, to no
// window, and CreateWindowExA addresses it to the window it makes.
void EmulatedPostInput(UINT message, WPARAM wParam, LPARAM lParam);
// Forgets the class, the window, the cursor count and every queued message.
void EmulatedResetWindow();
