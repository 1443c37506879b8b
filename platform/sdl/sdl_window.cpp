// Window, input messages, icon, clock and formatting of the desktop backend on SDL2.
#include "platform/files.h"
#include "platform/sdl/sdl_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

struct SdlWindowState {
    SDL_Window* window = nullptr;
    bool destroyed = false;
    WNDPROC procedure = nullptr;
};

struct SdlClass {
    WNDPROC procedure = nullptr;
    SDL_Surface* icon = nullptr;
};

SdlWindowState Window;
SdlClass Class;
std::deque<MSG> Queue;
int CursorCount = 0;

HWND WindowHandle() {
    return reinterpret_cast<HWND>(&Window);
}

// Windows' virtual-key codes for the keys the game or a player may press; letters and digits
// are their capital ASCII codes, as the layout names them.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    switch (key) {
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = WindowHandle();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    Queue.push_back(msg);
}

// Mouse positions are words of the 640 x 480 screen; SDL has already mapped them through the
// renderer's logical viewport once the display exists.
LPARAM MousePosition(int x, int y) {
    x = std::clamp(x, 0, 639);
    y = std::clamp(y, 0, 479);
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | static_cast<DWORD>(x));
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    int vk = VirtualKey(key.keysym.sym);
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    if (down && alt && vk == VK_RETURN && !key.repeat) {
        SdlToggleFullscreen();
    }
    if (vk == 0) {
        return;
    }
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    Post(message, static_cast<WPARAM>(vk), 0);
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Post(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            Post(WM_CLOSE, 0, 0);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        Post(WM_MOUSEMOVE, 0, MousePosition(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        LPARAM where = MousePosition(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
            Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, where);
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            Post(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, where);
        }
        break;
    }
    default:
        break;
    }
}

void DrainEvents() {
    if (Window.window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
    }
}

std::uint32_t ReadLe(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Reads the largest 32-bit bitmap image of an icon file; icons of other depths are skipped.
SDL_Surface* LoadIconFile(const char* name) {
    std::FILE* file = nullptr;
    if (PlatformOpenForReading(name, &file) != FILE_OPENED) {
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < (1u << 22)) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    if (bytes.size() < 6 || ReadLe(bytes, 0, 2) != 0 || ReadLe(bytes, 2, 2) != 1) {
        return nullptr;
    }
    std::size_t count = ReadLe(bytes, 4, 2);
    std::size_t best = 0;
    std::uint32_t bestWidth = 0;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
        std::size_t entry = 6 + 16 * i;
        std::uint32_t width = bytes[entry] == 0 ? 256 : bytes[entry];
        std::uint32_t offset = ReadLe(bytes, entry + 12, 4);
        if (offset > bytes.size() || bytes.size() - offset < 40) {
            continue;
        }
        if (ReadLe(bytes, offset + 14, 2) == 32 && width > bestWidth) {
            best = offset;
            bestWidth = width;
        }
    }
    if (bestWidth == 0) {
        return nullptr;
    }
    int width = static_cast<int>(ReadLe(bytes, best + 4, 4));
    int height = static_cast<int>(ReadLe(bytes, best + 8, 4)) / 2;
    std::size_t header = ReadLe(bytes, best, 4);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || header < 40) {
        return nullptr;
    }
    std::size_t pixels = best + header;
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (pixels > bytes.size() || (bytes.size() - pixels) / rowBytes < std::size_t(height)) {
        return nullptr;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (icon == nullptr) {
        return nullptr;
    }
    // Bitmap rows are stored bottom-up.
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = &bytes[pixels + rowBytes * std::size_t(height - 1 - row)];
        std::copy(from, from + rowBytes,
                  static_cast<unsigned char*>(icon->pixels) +
                      std::size_t(row) * std::size_t(icon->pitch));
    }
    return icon;
}

} // namespace

SDL_Window* SdlWindow() {
    return Window.window;
}
bool SdlWindowDestroyed() {
    return Window.destroyed;
}

void SdlReportError(const char* what) {
    std::fprintf(stderr, "tevrolin: %s: %s\n", what, SDL_GetError());
}

void SdlToggleFullscreen() {
    if (Window.window == nullptr) {
        return;
    }
    bool full = (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SdlCoverDisplay(Window.window);
    }
    if (SDL_SetWindowFullscreen(Window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SdlReportError("switching full screen");
        return;
    }
    if (full) {
        SDL_SetWindowSize(Window.window, 640, 480);
        SDL_SetWindowPosition(Window.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_SetWindowBordered(Window.window, full ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(Window.window, full ? SDL_FALSE : SDL_TRUE);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    Class.procedure = windowClass->lpfnWndProc;
    Class.icon = reinterpret_cast<SDL_Surface*>(windowClass->hIcon);
    return 1;
}

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR windowName, DWORD, int, int, int width, int height, HWND,
                     HMENU, HINSTANCE, LPVOID) {
    if (Class.procedure == nullptr) {
        return nullptr;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SdlReportError("starting the video system");
        return nullptr;
    }
    if (width == CW_USEDEFAULT || width <= 0) {
        width = 640;
    }
    if (height == CW_USEDEFAULT || height <= 0) {
        height = 480;
    }
    // A popup window has no frame of its own.
    Window.window =
        SDL_CreateWindow(windowName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI |
                             SDL_WINDOW_RESIZABLE);
    if (Window.window == nullptr) {
        SdlReportError("creating the window");
        return nullptr;
    }
    if (Class.icon != nullptr) {
        SDL_SetWindowIcon(Window.window, Class.icon);
    }
    Window.procedure = Class.procedure;
    Window.destroyed = false;
    Window.procedure(WindowHandle(), WM_CREATE, 0, 0);
    return WindowHandle();
}

BOOL ShowWindow(HWND window, int) {
    if (window != WindowHandle() || Window.window == nullptr) {
        return FALSE;
    }
    SDL_ShowWindow(Window.window);
    SDL_RaiseWindow(Window.window);
    return FALSE;
}

BOOL UpdateWindow(HWND window) {
    return window == WindowHandle() ? TRUE : FALSE;
}

int ShowCursor(BOOL show) {
    CursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(CursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return CursorCount;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    if (name == nullptr || reinterpret_cast<std::uintptr_t>(name) < 0x10000) {
        return nullptr;
    }
    return reinterpret_cast<HICON>(LoadIconFile(name));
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
        if (Window.window != nullptr) {
            SDL_HideWindow(Window.window);
        }
        Window.procedure(window, WM_DESTROY, 0, 0);
    }
    return 0;
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeMessage) {
    DrainEvents();
    if (Queue.empty()) {
        return FALSE;
    }
    *msg = Queue.front();
    if (removeMessage & PM_REMOVE) {
        Queue.pop_front();
    }
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    while (Queue.empty()) {
        SDL_Event event;
        if (Window.window == nullptr || !SDL_WaitEvent(&event)) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
        Translate(event);
    }
    *msg = Queue.front();
    Queue.pop_front();
    return msg->message == WM_QUIT ? FALSE : TRUE;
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

// Milliseconds of the steady clock, wrapping at 32 bits like the system's multimedia timer.
DWORD timeGetTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
