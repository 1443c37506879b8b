// The desktop backend's side of the emulated window, on SDL2: the native window, its icon and
// the pointer's visibility, SDL's events as the window's messages, Alt+Enter, and the clock.
#include "platform/sdl/sdl_window.h"
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_messages.h"
#include "platform/emulated/emulated_window.h"
#include "platform/icon_file.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_ending.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_full_screen.h"
#include "platform/sdl/sdl_resources.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

SdlWindowOwner Window;
// Every icon LoadIconA made: the handles it gave out stay valid until the program ends.
std::vector<SdlSurfaceOwner> Icons;
bool NoDisplay = false;

// The pointer in game pixels, as the game last heard of it.
SDL_Point Pointer{-1, -1};

// Between Alt+Enter and the window's new size taking effect: where the pointer must go back
// to in game pixels, and the window size that tells the switch is done.
struct PointerReturn {
    bool pending = false;
    SDL_Point where{};
    int width = 0;
    int height = 0;
    int drains = 0;
};
PointerReturn Return;
// A window manager may keep another size than the one asked for: after this many drains of
// the event queue the pointer goes back all the same.
constexpr int RETURN_DRAINS = 120;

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
    EmulatedPostInput(message, wParam, lParam);
}

// Mouse positions are words of the 640 x 480 screen, mapped from where the picture lies in
// the window.
LPARAM ScreenWord(int x, int y) {
    Pointer = {x, y};
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | static_cast<DWORD>(x));
}

LPARAM MousePosition(int x, int y) {
    SdlScreenPoint(&x, &y);
    return ScreenWord(x, y);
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
        // While the window changes size the server moves the pointer with it; those moves
        // are not the player's.
        if (!Return.pending) {
            Post(WM_MOUSEMOVE, 0, MousePosition(event.motion.x, event.motion.y));
        }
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

// The pointer in game pixels now, for a switch before the game has seen it move.
SDL_Point PointerNow(SDL_Window* window) {
    if (Pointer.x >= 0) {
        return Pointer;
    }
    (void)window;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SdlScreenPoint(&x, &y);
    return {x, y};
}

// Once the window has its new size, the pointer goes back to its game pixel in the new
// scale, the game hears of it, and a full screen takes the pointer's grab again.
void ReturnPointer(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    bool resized = width == Return.width && height == Return.height;
    if (!resized && ++Return.drains < RETURN_DRAINS) {
        return;
    }
    Return.pending = false;
    int windowX = 0, windowY = 0;
    SdlWindowPoint(Return.where.x, Return.where.y, &windowX, &windowY);
    SDL_WarpMouseInWindow(window, windowX, windowY);
    if (SdlInFullScreen(window)) {
        SDL_SetWindowGrab(window, SDL_TRUE);
    }
    Post(WM_MOUSEMOVE, 0, ScreenWord(Return.where.x, Return.where.y));
}

void DrainEvents() {
    SDL_Window* window = Window.get();
    if (window == nullptr) {
        return;
    }
    if (SdlTakeEndRequest()) {
        Post(WM_CLOSE, 0, 0);
    }
    if (SdlDisplayLost()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
    }
    if (Return.pending) {
        ReturnPointer(window);
    }
}

// The icon file's largest 32-bit image as a surface; null when there is none.
SdlSurfaceOwner LoadIconFile(const char* name) {
    IconImage image{};
    if (!ReadIconFile(name, &image)) {
        return nullptr;
    }
    SdlSurfaceOwner icon{
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_BGRA32)};
    if (icon == nullptr) {
        SdlReportError("making the window icon");
        return nullptr;
    }
    std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int row = 0; row < image.height; ++row) {
        const unsigned char* from = image.pixels.data() + rowBytes * std::size_t(row);
        std::copy(from, from + rowBytes,
                  static_cast<unsigned char*>(icon->pixels) +
                      std::size_t(row) * std::size_t(icon->pitch));
    }
    return icon;
}

bool ShowsNothing(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

void ReportNoDisplay(const std::string& why) {
    const char* display = SDL_getenv("DISPLAY");
    std::fprintf(stderr,
                 "tevrolin: no display found: %s (DISPLAY is %s).\n"
                 "tevrolin: start the game from a desktop session, or set DISPLAY to a running X "
                 "server; to run it with no picture on purpose, set SDL_VIDEODRIVER=offscreen.\n",
                 why.c_str(), display != nullptr && *display != 0 ? display : "not set");
}

// With no display SDL falls back on a video driver that shows nothing, and the game would run
// unseen until killed: only a driver asked for by name (SDL_VIDEODRIVER) may be one of those.
bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool named = requested != nullptr && *requested != 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        NoDisplay = true;
        ReportNoDisplay(std::string("SDL cannot start its video system: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!named && driver != nullptr && ShowsNothing(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        NoDisplay = true;
        ReportNoDisplay(std::string("SDL found only its \"") + driver +
                        "\" video driver, which shows nothing");
        return false;
    }
    return true;
}

// A popup window has no frame of its own.
bool Make(const char* title, int width, int height, HICON icon) {
    if (!StartVideo()) {
        return false;
    }
    Window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (Window == nullptr) {
        SdlReportError("creating the window");
        return false;
    }
    if (icon != nullptr) {
        SDL_SetWindowIcon(Window.get(), reinterpret_cast<SDL_Surface*>(icon));
    }
    SdlWatchDisplay(Window.get());
    return true;
}

void Show() {
    SDL_ShowWindow(Window.get());
    SDL_RaiseWindow(Window.get());
}

// Hiding waits for the server to answer, which a lost one never does.
void Hide() {
    if (Window != nullptr && !SdlDisplayLost()) {
        SDL_HideWindow(Window.get());
    }
}

void ShowPointer(bool shown) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE) < 0) {
        SdlReportError("showing or hiding the pointer");
    }
}

// The handles given out stay valid until the program ends.
HICON LoadIcon(const char* name) {
    SdlSurfaceOwner icon = LoadIconFile(name);
    if (icon == nullptr) {
        return nullptr;
    }
    Icons.push_back(std::move(icon));
    return reinterpret_cast<HICON>(Icons.back().get());
}

// Waits for an event that becomes a message; with no window, or when the wait fails, the
// game gets a quit message.
bool WaitForInput() {
    SDL_Event event;
    if (Window == nullptr) {
        return false;
    }
    if (SDL_WaitEvent(&event) == 0) {
        SdlReportError("waiting for the next event");
        return false;
    }
    Translate(event);
    return true;
}

// Milliseconds of the steady clock, wrapping at 32 bits like the system's multimedia timer.
DWORD Time() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const EmulatedWindowSide Side = {
    .make = Make,
    .show = Show,
    .hide = Hide,
    .showPointer = ShowPointer,
    .loadIcon = LoadIcon,
    .takeInput = DrainEvents,
    .waitForInput = WaitForInput,
    .time = Time,
};

} // namespace

const EmulatedWindowSide& EmulatedBackendWindow() {
    return Side;
}

bool SdlNoDisplay() {
    return NoDisplay;
}

SDL_Window* SdlWindow() {
    return Window.get();
}

// The pointer keeps its game pixel both ways. Its grab is let go before the size changes (a
// grab held then drags it along with the window's edge) and taken again once the full
// screen has its size.
void SdlToggleFullscreen() {
    SDL_Window* window = Window.get();
    if (window == nullptr) {
        return;
    }
    bool full = SdlInFullScreen(window);
    PointerReturn back;
    back.pending = true;
    back.where = Return.pending ? Return.where : PointerNow(window);
    back.width = SCREEN_WIDTH;
    back.height = SCREEN_HEIGHT;
    SDL_SetWindowGrab(window, SDL_FALSE);
    bool switched = full ? SdlLeaveFullScreen(window) : SdlEnterFullScreen(window);
    if (!full) {
        SDL_GetWindowSize(window, &back.width, &back.height);
    }
    if (!switched) {
        SdlReportError("switching full screen");
        SDL_SetWindowGrab(window, full ? SDL_TRUE : SDL_FALSE);
        return;
    }
    if (full) {
        SDL_SetWindowSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_SetWindowBordered(window, full ? SDL_TRUE : SDL_FALSE);
    Return = back;
}

void SdlDestroyWindow() {
    Window.reset();
    EmulatedResetWindow();
    Icons.clear();
    NoDisplay = false;
    Pointer = {-1, -1};
    Return = PointerReturn{};
}
