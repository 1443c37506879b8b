// Window, input messages and clock of the browser backend: the page's events arrive as the
// window's messages, already in the game's key codes and 640 x 480 pixels.
#include "platform/web/web_internal.h"

#include "platform/emulated/emulated_messages.h"
#include "platform/icon_file.h"

#include <cmath>
#include <cstdint>

namespace {

struct WebWindowState {
    bool created = false;
    bool destroyed = false;
    WNDPROC procedure = nullptr;
};

WebWindowState Window;
WNDPROC RegisteredProcedure = nullptr;
int CursorCount = 0;

HWND WindowHandle() {
    return reinterpret_cast<HWND>(&Window);
}

void TakePageMessages() {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    while (tevrolin_web_next_message(&message, &wParam, &lParam) != 0) {
        EmulatedPostMessage(WindowHandle(), message, wParam, lParam, timeGetTime());
    }
}

} // namespace

HWND WebWindow() {
    return Window.created ? WindowHandle() : nullptr;
}
bool WebWindowDestroyed() {
    return Window.destroyed;
}
void WebResetWindow() {
    Window = WebWindowState{};
    RegisteredProcedure = nullptr;
    CursorCount = 0;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    RegisteredProcedure = windowClass->lpfnWndProc;
    return 1;
}

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     LPVOID) {
    if (RegisteredProcedure == nullptr) {
        return nullptr;
    }
    Window.created = true;
    Window.destroyed = false;
    Window.procedure = RegisteredProcedure;
    Window.procedure(WindowHandle(), WM_CREATE, 0, 0);
    return WindowHandle();
}

BOOL ShowWindow(HWND, int) {
    return FALSE;
}

BOOL UpdateWindow(HWND window) {
    return window == WindowHandle() ? TRUE : FALSE;
}

int ShowCursor(BOOL show) {
    CursorCount += show ? 1 : -1;
    tevrolin_web_show_pointer(CursorCount >= 0 ? 1 : 0);
    return CursorCount;
}

// The icon file's largest image becomes the page's icon, as the window's on the desktop.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
    if (name == nullptr || reinterpret_cast<std::uintptr_t>(name) < 0x10000 || type != IMAGE_ICON ||
        (flags & LR_LOADFROMFILE) == 0) {
        return nullptr;
    }
    IconImage image{};
    if (!ReadIconFile(name, &image)) {
        return nullptr;
    }
    tevrolin_web_set_icon(image.pixels.data(), image.width, image.height);
    static int token;
    return reinterpret_cast<HANDLE>(&token);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return nullptr;
}

HGDIOBJ GetStockObject(int) {
    return nullptr;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE && window == WindowHandle() && !Window.destroyed) {
        Window.destroyed = true;
        Window.procedure(window, WM_DESTROY, 0, 0);
    }
    return 0;
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeMessage) {
    TakePageMessages();
    return EmulatedPeekMessage(msg, removeMessage);
}

// An empty queue gives a quit message rather than a wait the page could never end.
BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    TakePageMessages();
    return EmulatedGetMessage(msg);
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (Window.procedure == nullptr || msg->hwnd != WindowHandle()) {
        return 0;
    }
    return Window.procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Milliseconds of the page's clock, wrapping at 32 bits like the system's multimedia timer.
DWORD timeGetTime() {
    double now = std::floor(tevrolin_web_now());
    return static_cast<DWORD>(static_cast<unsigned long long>(now < 0 ? 0 : now));
}
