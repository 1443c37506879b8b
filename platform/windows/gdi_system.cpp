// The window of tevrolin.exe: borderless over the whole monitor (Alt+Enter to a window and
// back), the 640 x 480 picture scaled with nearest neighbour and its proportions kept, black
// bars where the shapes differ, the pointer held in the window while it is active.
#include "platform/windows/gdi_system.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>
#include <windows.h>

#include <mmsystem.h>

// The game's records cross as pointers; platform/windows/gdi_backend.cpp checks the same sizes.
static_assert(sizeof(MSG) == 48 && sizeof(WNDCLASSEXA) == 80 && sizeof(POINT) == 8);

namespace {

struct GdiWindow {
    HWND handle = nullptr;
    WNDPROC gameProcedure = nullptr;
    bool destroyed = false;
    bool fullScreen = true;
    RECT windowedFrame{};
    // Where the picture lies in the client area.
    RECT view{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    // The window's own device context, taken once: releasing a shared one after every frame
    // resets it, and Wine's X driver then looks up the X resources (reading ~/.Xdefaults
    // from disk where the server holds none) 60 times a second.
    HDC dc = nullptr;
    // As the system last told the window (WM_ACTIVATE), so that the renewal of the pointer's
    // hold need not ask it.
    bool active = false;
    int framesSinceHold = 0;
};

struct GdiPicture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::array<std::uint32_t, 256> colours{};
    bool any = false;
    // The indices the pixels show, to find the rows that change, and the rows that changed
    // since the window was last given the picture.
    std::vector<unsigned char> shown = std::vector<unsigned char>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::array<bool, SCREEN_HEIGHT> pending{};
};

// The frame is compared in strips of this many rows, so that the rows sent to the window are
// those of the strips that changed, not all those between the highest change and the lowest:
// the system copies every row it is given into the window's memory.
constexpr int STRIP_ROWS = 16;
// Changed rows this close together go in one call, which costs less than two.
constexpr int JOINED_GAP = 8;

// The game looks at each message before it takes it (PeekMessage without removing, then
// GetMessage). Under Wine each is a call to its server, so the look takes the message at once
// and keeps it here for the call that follows, which gets it without asking again.
struct HeldMessage {
    bool held = false;
    MSG message{};
};

GdiWindow Window;
GdiPicture Picture;
HeldMessage Held;

RECT MonitorArea(HWND window, bool workArea) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return workArea ? info.rcWork : info.rcMonitor;
}

ScreenPlace ViewPlace() {
    const RECT& v = Window.view;
    return ScreenPlace{v.left, v.top, v.right - v.left, v.bottom - v.top};
}

// The picture where it fits in the client area (platform/screen_place.h).
void LayOutView() {
    RECT client{};
    GetClientRect(Window.handle, &client);
    ScreenPlace place = PlacePicture(client.right - client.left, client.bottom - client.top);
    Window.view = RECT{place.x, place.y, place.x + place.width, place.y + place.height};
}

// Rows first to end (not included) of the picture, stretched where they lie in the view.
void Blit(HDC dc, int first, int end) {
    const RECT& v = Window.view;
    int height = v.bottom - v.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = SCREEN_WIDTH;
    info.bmiHeader.biHeight = -(end - first);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    int top = v.top + first * height / SCREEN_HEIGHT;
    int bottom = v.top + end * height / SCREEN_HEIGHT;
    StretchDIBits(dc, v.left, top, v.right - v.left, bottom - top, 0, 0, SCREEN_WIDTH, end - first,
                  Picture.pixels.data() + std::ptrdiff_t(first) * SCREEN_WIDTH, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

// The end (not included) of the run of changed rows from `first`, a changed row, with the
// unchanged gaps shorter than JOINED_GAP inside it.
int RunEnd(int first) {
    int end = first + 1;
    for (int y = end; y < SCREEN_HEIGHT && y - end < JOINED_GAP; ++y) {
        if (Picture.pending[std::size_t(y)]) {
            end = y + 1;
        }
    }
    return end;
}

// The rows that changed alone where each game row covers the same whole number of window
// rows; at other scales the rows a run covers could round otherwise than the whole picture's,
// so the whole picture goes.
void DrawChangedRows(HDC dc) {
    std::array<bool, SCREEN_HEIGHT>& pending = Picture.pending;
    if (std::find(pending.begin(), pending.end(), true) == pending.end()) {
        return;
    }
    if ((Window.view.bottom - Window.view.top) % SCREEN_HEIGHT != 0) {
        pending.fill(false);
        Blit(dc, 0, SCREEN_HEIGHT);
        return;
    }
    for (int y = 0; y < SCREEN_HEIGHT;) {
        if (!pending[std::size_t(y)]) {
            ++y;
            continue;
        }
        int end = RunEnd(y);
        Blit(dc, y, end);
        y = end;
    }
    pending.fill(false);
}

void Draw(HDC dc, bool bars) {
    const RECT& v = Window.view;
    if (bars) {
        RECT client{};
        GetClientRect(Window.handle, &client);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RECT strips[4] = {{client.left, client.top, client.right, v.top},
                          {client.left, v.bottom, client.right, client.bottom},
                          {client.left, v.top, v.left, v.bottom},
                          {v.right, v.top, client.right, v.bottom}};
        for (const RECT& strip : strips) {
            if (strip.right > strip.left && strip.bottom > strip.top) {
                FillRect(dc, &strip, black);
            }
        }
    }
    if (!Picture.any) {
        FillRect(dc, &v, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    Picture.pending.fill(false);
    SetStretchBltMode(dc, COLORONCOLOR);
    Blit(dc, 0, SCREEN_HEIGHT);
}

// While the window is active the pointer stays within the picture, as on the exclusive
// display the game was made for.
void HoldPointer(bool hold) {
    if (!hold) {
        ClipCursor(nullptr);
        return;
    }
    RECT area = Window.view;
    MapWindowPoints(Window.handle, nullptr, reinterpret_cast<POINT*>(&area), 2);
    ClipCursor(&area);
}

// The system lets the pointer go when another window comes up or the desktop changes, so the
// hold is renewed while the game's window is active: six times a second, since each look at
// the hold is a call to the system's server under Wine.
void RenewPointerHold() {
    constexpr int EVERY_FRAMES = 10;
    if (++Window.framesSinceHold < EVERY_FRAMES) {
        return;
    }
    Window.framesSinceHold = 0;
    if (!Window.active) {
        return;
    }
    RECT area = Window.view;
    MapWindowPoints(Window.handle, nullptr, reinterpret_cast<POINT*>(&area), 2);
    RECT held{};
    if (!GetClipCursor(&held) || !EqualRect(&held, &area)) {
        ClipCursor(&area);
    }
}

// The game pixel under the pointer; false when the pointer is outside the picture's window.
bool PointerPixel(POINT* pixel) {
    RECT client{};
    if (!GetCursorPos(pixel) || !ScreenToClient(Window.handle, pixel) ||
        !GetClientRect(Window.handle, &client) || !PtInRect(&client, *pixel)) {
        return false;
    }
    int x = pixel->x;
    int y = pixel->y;
    PointOnScreen(ViewPlace(), &x, &y);
    *pixel = POINT{x, y};
    return true;
}

// The game hears where the pointer is as the window appears, so that the cross-hair starts
// under it rather than at the game's first move.
void TellPointer() {
    POINT at{};
    if (GetCursorPos(&at) && ScreenToClient(Window.handle, &at)) {
        PostMessageA(Window.handle, WM_MOUSEMOVE, 0,
                     static_cast<LPARAM>((static_cast<DWORD>(at.y & 0xFFFF) << 16) |
                                         static_cast<DWORD>(at.x & 0xFFFF)));
    }
}

// The pointer back on a game pixel of the picture as it now lies.
void PutPointer(POINT pixel) {
    int x = 0;
    int y = 0;
    PointInArea(ViewPlace(), pixel.x, pixel.y, &x, &y);
    POINT at{x, y};
    ClientToScreen(Window.handle, &at);
    SetCursorPos(at.x, at.y);
}

// The pointer keeps its game pixel both ways.
void SetFullScreen(bool fullScreen) {
    HWND w = Window.handle;
    POINT pixel{};
    bool inPicture = PointerPixel(&pixel);
    if (fullScreen) {
        GetWindowRect(w, &Window.windowedFrame);
        RECT area = MonitorArea(w, false);
        SetWindowLongPtrA(w, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(w, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
        RECT work = MonitorArea(w, true);
        RECT border{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        AdjustWindowRectEx(&border, WS_OVERLAPPEDWINDOW, FALSE, 0);
        int scale = WindowScale(work.right - work.left, work.bottom - work.top,
                                border.right - border.left - SCREEN_WIDTH,
                                border.bottom - border.top - SCREEN_HEIGHT);
        RECT frame{0, 0, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        int width = frame.right - frame.left;
        int height = frame.bottom - frame.top;
        SetWindowLongPtrA(w, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPos(w, HWND_TOP, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, width, height,
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    Window.fullScreen = fullScreen;
    LayOutView();
    InvalidateRect(w, nullptr, FALSE);
    HoldPointer(GetForegroundWindow() == w);
    if (inPicture) {
        PutPointer(pixel);
    }
}

// A point of the client area as the game pixel under it (platform/screen_place.h).
LPARAM PictureCoordinates(LPARAM lParam) {
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    PointOnScreen(ViewPlace(), &x, &y);
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | static_cast<DWORD>(x));
}

bool IsAltEnter(UINT message, WPARAM wParam, LPARAM lParam) {
    bool alt = (lParam & (1 << 29)) != 0;
    return alt && ((message == WM_SYSKEYDOWN && wParam == VK_RETURN) ||
                   (message == WM_SYSCHAR && wParam == '\r'));
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Window.handle == nullptr) {
        Window.handle = window;
    }
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        lParam = PictureCoordinates(lParam);
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
        if (IsAltEnter(message, wParam, lParam)) {
            if (message == WM_SYSKEYDOWN && (lParam & (1 << 30)) == 0) {
                SetFullScreen(!Window.fullScreen);
            }
            return 0;
        }
        break;
    case WM_SIZE:
        LayOutView();
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_ACTIVATE:
        Window.active = LOWORD(wParam) != WA_INACTIVE;
        HoldPointer(Window.active);
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Draw(dc, true);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        if (Held.held && Held.message.hwnd == window) {
            Held.held = false;
        }
        Window.destroyed = true;
        Window.dc = nullptr;
        HoldPointer(false);
        break;
    default:
        break;
    }
    return Window.gameProcedure != nullptr ? Window.gameProcedure(window, message, wParam, lParam)
                                           : DefWindowProcA(window, message, wParam, lParam);
}

// Whether a message is one a call with this filter would get: a window of null takes any,
// -1 only those posted to no window; a range of 0 to 0 takes every message.
bool Wanted(const MSG& message, HWND window, UINT first, UINT last) {
    bool ofWindow =
        window == nullptr ||
        (window == reinterpret_cast<HWND>(-1) ? message.hwnd == nullptr : message.hwnd == window);
    bool inRange =
        (first == 0 && last == 0) || (message.message >= first && message.message <= last);
    return ofWindow && inRange;
}

// A look at the whole queue that leaves the message in it, with no choice of kinds of input.
bool IsPlainLook(HWND window, UINT first, UINT last, UINT remove) {
    return window == nullptr && first == 0 && last == 0 && (remove & ~UINT{PM_NOYIELD}) == 0;
}

} // namespace

void GdiStartProcess() {
    SetProcessDPIAware();
}

void* GdiInstance() {
    return GetModuleHandleA(nullptr);
}

std::uint16_t GdiRegisterClass(const void* windowClass) {
    WNDCLASSEXA ours = *static_cast<const WNDCLASSEXA*>(windowClass);
    Window.gameProcedure = ours.lpfnWndProc;
    ours.lpfnWndProc = Procedure;
    ours.style |= CS_OWNDC;
    ours.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    return RegisterClassExA(&ours);
}

void* GdiCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                      void* instance, void* param) {
    RECT area = MonitorArea(nullptr, false);
    HWND window = CreateWindowExA(exStyle, className, title, WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                  static_cast<HINSTANCE>(instance), param);
    if (window != nullptr) {
        Window.handle = window;
        LayOutView();
    }
    return window;
}

bool GdiIsGameWindow(void* window) {
    return window != nullptr && window == Window.handle;
}

bool GdiWindowDestroyed() {
    return Window.destroyed;
}

int GdiShowWindow(void* window, int command) {
    int shown = ShowWindow(static_cast<HWND>(window), command);
    if (window == Window.handle) {
        TellPointer();
    }
    return shown;
}

int GdiUpdateWindow(void* window) {
    return UpdateWindow(static_cast<HWND>(window));
}

int GdiShowCursor(int show) {
    return ShowCursor(show);
}

void* GdiLoadIconFile(const char* name, unsigned type, int width, int height, unsigned flags) {
    return LoadImageA(nullptr, name, type, width, height, flags);
}

void* GdiLoadCursor(void* instance, const char* name) {
    return LoadCursorA(static_cast<HINSTANCE>(instance), name);
}

void* GdiStockObject(int object) {
    return GetStockObject(object);
}

std::intptr_t GdiDefWindowProc(void* window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    return DefWindowProcA(static_cast<HWND>(window), message, wParam, lParam);
}

int GdiPeekMessage(void* msg, void* window, unsigned first, unsigned last, unsigned remove) {
    MSG* out = static_cast<MSG*>(msg);
    HWND w = static_cast<HWND>(window);
    if (Held.held && Wanted(Held.message, w, first, last)) {
        *out = Held.message;
        Held.held = (remove & PM_REMOVE) == 0;
        return TRUE;
    }
    if (!Held.held && IsPlainLook(w, first, last, remove)) {
        if (!PeekMessageA(&Held.message, nullptr, 0, 0, PM_REMOVE | (remove & PM_NOYIELD))) {
            return FALSE;
        }
        Held.held = true;
        *out = Held.message;
        return TRUE;
    }
    return PeekMessageA(out, w, first, last, remove);
}

int GdiGetMessage(void* msg, void* window, unsigned first, unsigned last) {
    MSG* out = static_cast<MSG*>(msg);
    HWND w = static_cast<HWND>(window);
    if (Held.held && Wanted(Held.message, w, first, last)) {
        *out = Held.message;
        Held.held = false;
        return out->message != WM_QUIT;
    }
    return GetMessageA(out, w, first, last);
}

int GdiTranslateMessage(const void* msg) {
    return TranslateMessage(static_cast<const MSG*>(msg));
}

std::intptr_t GdiDispatchMessage(const void* msg) {
    return DispatchMessageA(static_cast<const MSG*>(msg));
}

std::uint32_t GdiTime() {
    return timeGetTime();
}

void GdiConvertFrame(const unsigned char* indices, int pitch, const unsigned char* palette,
                     bool paletteChanged) {
    bool all = paletteChanged || !Picture.any;
    if (all) {
        RebuildPixelTable(palette, XRGB_WORDS, Picture.colours.data());
    }
    for (int top = 0; top < SCREEN_HEIGHT; top += STRIP_ROWS) {
        int rows = std::min(STRIP_ROWS, SCREEN_HEIGHT - top);
        RowBand band = ConvertChangedRows(
            indices + std::ptrdiff_t(top) * pitch, pitch,
            Picture.shown.data() + std::ptrdiff_t(top) * SCREEN_WIDTH, all, Picture.colours.data(),
            Picture.pixels.data() + std::ptrdiff_t(top) * SCREEN_WIDTH, SCREEN_WIDTH * 4,
            SCREEN_WIDTH, rows);
        std::fill(Picture.pending.begin() + top + band.first,
                  Picture.pending.begin() + top + band.end, true);
    }
    Picture.any = true;
}

void GdiPresent() {
    if (Window.handle == nullptr || Window.destroyed) {
        return;
    }
    if (Window.dc == nullptr) {
        Window.dc = GetDC(Window.handle);
        if (Window.dc != nullptr) {
            SetStretchBltMode(Window.dc, COLORONCOLOR);
        }
    }
    if (Window.dc != nullptr) {
        DrawChangedRows(Window.dc);
    }
    RenewPointerHold();
}
