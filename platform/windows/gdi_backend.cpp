// tevrolin.exe: the game on the emulated DirectDraw, presented through GDI (gdi_system.cpp),
// with the system's own window, messages and clock behind the game's declarations.
#include "platform/emulated/emulated.h"
#include "platform/measure.h"
#include "platform/win32.h"
#include "platform/windows/gdi_system.h"
#include "platform/windows/win_pacing.h"

// The system's records cross as pointers; gdi_system.cpp checks the same sizes.
static_assert(sizeof(MSG) == 48 && sizeof(WNDCLASSEXA) == 80 && sizeof(POINT) == 8);

namespace {

bool IsGameWindow(HWND window) {
    return GdiIsGameWindow(window);
}

// Fails once the window has been destroyed. There is no display mode to switch, since the window
// already covers the monitor, so CloseScreen has nothing to undo.
bool OpenScreen() {
    MeasurePresentPath("gdi");
    return !GdiWindowDestroyed();
}

void CloseScreen() {}

// Only converts into the picture in memory and marks the changed rows; a changed palette forces
// every row to be converted again. Nothing reaches the window until Retrace.
void FrameFlipped(const EmulatedFrame& frame) {
    GdiConvertFrame(frame.indices, frame.pitch, frame.palette, frame.paletteChanged);
}

void Retrace(bool flipped, int) {
    // Without a flip no rows are sent, and the pointer's hold, which GdiPresent also renews, waits
    // too.
    if (flipped) {
        GdiPresent();
        MeasurePresented();
    }
}

// Filled by position, so the order must follow the members of EmulatedBackend.
const EmulatedBackend Backend{IsGameWindow, GdiWindowDestroyed, OpenScreen,
                              CloseScreen,  FrameFlipped,       Retrace,
                              WindowsNow,   WindowsWaitUntil};

} // namespace

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    return EmulatedDirectDrawCreate(Backend, driver, object, outer);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // GdiRegisterClass copies the record through the pointer, so null must stop here; 0 is the
    // system's own answer for failure.
    return windowClass == nullptr ? 0 : GdiRegisterClass(windowClass);
}

// The game's style, position, size, parent and menu are dropped: GdiCreateWindow makes a
// borderless window over the primary monitor.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD, int, int, int, int,
                     HWND, HMENU, HINSTANCE instance, LPVOID param) {
    return static_cast<HWND>(GdiCreateWindow(exStyle, className, windowName, instance, param));
}

BOOL ShowWindow(HWND window, int showCommand) {
    return GdiShowWindow(window, showCommand);
}

BOOL UpdateWindow(HWND window) {
    return GdiUpdateWindow(window);
}

int ShowCursor(BOOL show) {
    return GdiShowCursor(show);
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    return GdiLoadIconFile(name, type, width, height, flags);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HCURSOR>(GdiLoadCursor(instance, name));
}

HGDIOBJ GetStockObject(int object) {
    return GdiStockObject(object);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return GdiDefWindowProc(window, message, wParam, lParam);
}

// Must stay paired with GetMessageA: a plain look without PM_REMOVE takes the message off the
// system's queue and holds it for the next call whose filter fits.
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    return GdiPeekMessage(msg, window, filterMin, filterMax, removeMessage);
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    return GdiGetMessage(msg, window, filterMin, filterMax);
}

BOOL TranslateMessage(const MSG* msg) {
    return GdiTranslateMessage(msg);
}

LRESULT DispatchMessageA(const MSG* msg) {
    return GdiDispatchMessage(msg);
}

DWORD timeGetTime() {
    return GdiTime();
}

int main() {
    // Comes before any window or monitor is measured, as Windows otherwise reports scaled sizes:
    // 1920 pixels at 150% would read as 1280.
    GdiStartProcess();
    static char commandLine[] = "";
    return WinMain(static_cast<HINSTANCE>(GdiInstance()), nullptr, commandLine, SW_SHOWDEFAULT);
}
