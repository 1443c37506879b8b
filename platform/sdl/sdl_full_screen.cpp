#include "platform/sdl/sdl_full_screen.h"
#include "platform/sdl/sdl_error.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Set while the window covers a bare X server's screen without SDL's full-screen state.
bool Covering = false;

// An X server with no window manager: nothing names one on the root window.
bool BareXServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return true;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &value);
    if (value != nullptr) {
        XFree(value);
    }
    return result != Success || type != XA_WINDOW || count == 0;
}

bool ScreenBounds(SDL_Window* window, SDL_Rect* bounds) {
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, bounds) != 0) {
        SdlReportError("finding the screen's size");
        return false;
    }
    return true;
}

} // namespace

bool SdlEnterFullScreen(SDL_Window* window) {
    SDL_Rect bounds;
    if (!ScreenBounds(window, &bounds)) {
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    if (BareXServer(window)) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        Covering = true;
        return true;
    }
    // The window manager's resize to the screen is the change SDL waits for, so a window of
    // the screen's size is made a row shorter first.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == bounds.w && height == bounds.h && height > 1) {
        SDL_SetWindowSize(window, width, height - 1);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SdlReportError("switching to full screen");
        return false;
    }
    return true;
}

bool SdlInFullScreen(SDL_Window* window) {
    return Covering || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlLeaveFullScreen(SDL_Window* window) {
    Covering = false;
    return SDL_SetWindowFullscreen(window, 0) == 0;
}
