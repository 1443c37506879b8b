// Window, message queue, clock and formatting of the in-memory backend.
#include "platform/emulated/emulated_messages.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct HeadlessWindowState {
    bool created = false;
    bool destroyed = false;
    WNDPROC procedure = nullptr;
};

HeadlessWindowState Window;
WNDPROC RegisteredProcedure = nullptr;
DWORD Clock = 0;
int CursorCount = 0;
std::vector<std::string> Calls;

// Handles are tokens only; nothing reads through them.
HWND WindowHandle() {
    return reinterpret_cast<HWND>(&Window);
}

std::string Text(LPCSTR s) {
    if (s == nullptr) {
        return "null";
    }
    // Appended rather than prefixed: g++ 12 at -O3 takes a prefix to a temporary for an
    // overlapping copy (a false -Wrestrict).
    if (reinterpret_cast<std::uintptr_t>(s) < 0x10000) {
        std::string number = "#";
        number += std::to_string(reinterpret_cast<std::uintptr_t>(s));
        return number;
    }
    return std::string("\"") + s + "\"";
}

} // namespace

void HeadlessResetWindow() {
    Window = HeadlessWindowState{};
    RegisteredProcedure = nullptr;
    EmulatedClearMessages();
    Clock = 0;
    CursorCount = 0;
    Calls.clear();
}

void HeadlessReset() {
    HeadlessResetDisplay();
    HeadlessResetWindow();
}

void HeadlessLogCall(const std::string& line) {
    Calls.push_back(line);
}
const std::vector<std::string>& HeadlessCallLog() {
    return Calls;
}
void HeadlessClearCallLog() {
    Calls.clear();
}

HINSTANCE HeadlessInstance() {
    static int token;
    return reinterpret_cast<HINSTANCE>(&token);
}

void HeadlessPostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    EmulatedPostMessage(Window.created ? WindowHandle() : nullptr, message, wParam, lParam, Clock);
}

void HeadlessKeyDown(int virtualKey) {
    HeadlessPostMessage(WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
}
void HeadlessKeyUp(int virtualKey) {
    HeadlessPostMessage(WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}
void HeadlessMouseMove(int x, int y) {
    HeadlessPostMessage(
        WM_MOUSEMOVE, 0,
        static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | (static_cast<DWORD>(x) & 0xFFFF)));
}
void HeadlessLeftDown() {
    HeadlessPostMessage(WM_LBUTTONDOWN, 0, 0);
}
void HeadlessLeftUp() {
    HeadlessPostMessage(WM_LBUTTONUP, 0, 0);
}
void HeadlessCloseWindow() {
    HeadlessPostMessage(WM_CLOSE, 0, 0);
}
std::size_t HeadlessPendingMessages() {
    return EmulatedPendingMessages();
}

void HeadlessSetTime(DWORD milliseconds) {
    Clock = milliseconds;
}
void HeadlessAdvanceTime(DWORD milliseconds) {
    Clock += milliseconds;
}
DWORD HeadlessTime() {
    return Clock;
}

HWND HeadlessWindow() {
    return Window.created ? WindowHandle() : nullptr;
}
bool HeadlessWindowDestroyed() {
    return Window.destroyed;
}
int HeadlessCursorShowCount() {
    return CursorCount;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    HeadlessLogCall("RegisterClassExA(" + Text(windowClass->lpszClassName) + ")");
    RegisteredProcedure = windowClass->lpfnWndProc;
    return 1;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    HeadlessLogCall("CreateWindowExA(" + std::to_string(exStyle) + ", " + Text(className) + ", " +
                    Text(windowName) + ", " + std::to_string(style) + ", " + std::to_string(x) +
                    ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
                    std::to_string(height) + ")");
    if (RegisteredProcedure == nullptr) {
        return nullptr;
    }
    Window.created = true;
    Window.destroyed = false;
    Window.procedure = RegisteredProcedure;
    EmulatedAddressMessages(WindowHandle());
    Window.procedure(WindowHandle(), WM_CREATE, 0, 0);
    return WindowHandle();
}

BOOL ShowWindow(HWND, int showCommand) {
    HeadlessLogCall("ShowWindow(" + std::to_string(showCommand) + ")");
    return FALSE;
}

BOOL UpdateWindow(HWND) {
    HeadlessLogCall("UpdateWindow()");
    return TRUE;
}

int ShowCursor(BOOL show) {
    HeadlessLogCall("ShowCursor(" + std::to_string(show) + ")");
    CursorCount += show ? 1 : -1;
    return CursorCount;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    HeadlessLogCall("LoadImageA(" + Text(name) + ", " + std::to_string(type) + ", " +
                    std::to_string(width) + ", " + std::to_string(height) + ", " +
                    std::to_string(flags) + ")");
    static int token;
    return reinterpret_cast<HICON>(&token);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    HeadlessLogCall("LoadCursorA(" + Text(name) + ")");
    static int token;
    return reinterpret_cast<HCURSOR>(&token);
}

HGDIOBJ GetStockObject(int object) {
    HeadlessLogCall("GetStockObject(" + std::to_string(object) + ")");
    static int token;
    return &token;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE && Window.created && !Window.destroyed) {
        Window.destroyed = true;
        Window.procedure(window, WM_DESTROY, 0, 0);
    }
    return 0;
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeMessage) {
    return EmulatedPeekMessage(msg, removeMessage);
}

// An empty queue here means a test drove the pump by hand; it then gets a quit message
// instead of a hang.
BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    return EmulatedGetMessage(msg);
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!Window.created || Window.procedure == nullptr) {
        return 0;
    }
    return Window.procedure(WindowHandle(), msg->message, msg->wParam, msg->lParam);
}

DWORD timeGetTime() {
    return Clock;
}
