#include "platform/emulated/emulated_window.h"
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_messages.h"

#include <cstdint>

namespace {

struct WindowState {
    WNDPROC registered = nullptr;
    HICON icon = nullptr;
    bool created = false;
    bool destroyed = false;
    WNDPROC procedure = nullptr;
    int cursorCount = 0;
};

WindowState Window;

// Handles are tokens only; nothing reads through them.
HWND Handle() {
    return reinterpret_cast<HWND>(&Window);
}

const EmulatedWindowSide& Side() {
    return EmulatedBackendWindow();
}

void Log(const std::string& line) {
    if (Side().logCall != nullptr) {
        Side().logCall(line);
    }
}

// A resource number (below 0x10000) stands where a name is expected, as IDC_ARROW does.
bool IsResourceNumber(LPCSTR s) {
    return reinterpret_cast<std::uintptr_t>(s) < 0x10000;
}

std::string Text(LPCSTR s) {
    if (s == nullptr) {
        return "null";
    }
    // Appended rather than prefixed: g++ 12 at -O3 takes a prefix to a temporary for an
    // overlapping copy (a false -Wrestrict).
    if (IsResourceNumber(s)) {
        std::string number = "#";
        number += std::to_string(reinterpret_cast<std::uintptr_t>(s));
        return number;
    }
    return std::string("\"") + s + "\"";
}

void TakeInput() {
    if (Side().takeInput != nullptr) {
        Side().takeInput();
    }
}

} // namespace

HWND EmulatedWindow() {
    return Window.created ? Handle() : nullptr;
}
bool EmulatedWindowDestroyed() {
    return Window.destroyed;
}
bool EmulatedIsGameWindow(HWND window) {
    return Window.created && window == Handle();
}
int EmulatedCursorCount() {
    return Window.cursorCount;
}

void EmulatedPostInput(UINT message, WPARAM wParam, LPARAM lParam) {
    EmulatedPostMessage(EmulatedWindow(), message, wParam, lParam, Side().time());
}

void EmulatedResetWindow() {
    Window = WindowState{};
    EmulatedClearMessages();
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr) {
        return 0;
    }
    Log("RegisterClassExA(" + Text(windowClass->lpszClassName) + ")");
    Window.registered = windowClass->lpfnWndProc;
    Window.icon = windowClass->hIcon;
    return 1;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    Log("CreateWindowExA(" + std::to_string(exStyle) + ", " + Text(className) + ", " +
        Text(windowName) + ", " + std::to_string(style) + ", " + std::to_string(x) + ", " +
        std::to_string(y) + ", " + std::to_string(width) + ", " + std::to_string(height) + ")");
    if (Window.registered == nullptr) {
        return nullptr;
    }
    width = width == CW_USEDEFAULT || width <= 0 ? SCREEN_WIDTH : width;
    height = height == CW_USEDEFAULT || height <= 0 ? SCREEN_HEIGHT : height;
    const char* title = windowName != nullptr && !IsResourceNumber(windowName) ? windowName : "";
    if (Side().make != nullptr && !Side().make(title, width, height, Window.icon)) {
        return nullptr;
    }
    Window.created = true;
    Window.destroyed = false;
    Window.procedure = Window.registered;
    EmulatedAddressMessages(Handle());
    Window.procedure(Handle(), WM_CREATE, 0, 0);
    return Handle();
}

BOOL ShowWindow(HWND window, int showCommand) {
    Log("ShowWindow(" + std::to_string(showCommand) + ")");
    if (EmulatedIsGameWindow(window) && !Window.destroyed && Side().show != nullptr) {
        Side().show();
    }
    // The window was hidden before.
    return FALSE;
}

BOOL UpdateWindow(HWND window) {
    Log("UpdateWindow()");
    return EmulatedIsGameWindow(window) ? TRUE : FALSE;
}

int ShowCursor(BOOL show) {
    Log("ShowCursor(" + std::to_string(show) + ")");
    Window.cursorCount += show ? 1 : -1;
    if (Side().showPointer != nullptr) {
        Side().showPointer(Window.cursorCount >= 0);
    }
    return Window.cursorCount;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    Log("LoadImageA(" + Text(name) + ", " + std::to_string(type) + ", " + std::to_string(width) +
        ", " + std::to_string(height) + ", " + std::to_string(flags) + ")");
    if (name == nullptr || IsResourceNumber(name) || type != IMAGE_ICON ||
        (flags & LR_LOADFROMFILE) == 0) {
        return nullptr;
    }
    return Side().loadIcon(name);
}

// The pointer is hidden over the game and the picture covers the window, so the class's
// cursor and brush are never used: any handle will do.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    Log("LoadCursorA(" + Text(name) + ")");
    static int token;
    return reinterpret_cast<HCURSOR>(&token);
}

HGDIOBJ GetStockObject(int object) {
    Log("GetStockObject(" + std::to_string(object) + ")");
    static int token;
    return &token;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE && EmulatedIsGameWindow(window) && !Window.destroyed) {
        Window.destroyed = true;
        if (Side().hide != nullptr) {
            Side().hide();
        }
        Window.procedure(window, WM_DESTROY, 0, 0);
    }
    return 0;
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeMessage) {
    TakeInput();
    return EmulatedPeekMessage(msg, removeMessage);
}

// An empty queue with nothing to wait for (a test that drove the pump by hand, a page that
// cannot be waited on) gives a quit message instead of a hang.
BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    TakeInput();
    while (EmulatedPendingMessages() == 0 && Side().waitForInput != nullptr &&
           Side().waitForInput()) {
    }
    return EmulatedGetMessage(msg);
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

// A message goes to the window it names: one for another window, or for none, reaches no
// procedure of the game's.
LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || !EmulatedIsGameWindow(msg->hwnd) || Window.procedure == nullptr) {
        return 0;
    }
    return Window.procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD timeGetTime() {
    return Side().time();
}
