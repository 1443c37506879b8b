/*
 * Moves the window in and out of full screen and answers where it and the pointer really are,
 * asking the X server directly when the window has an X11 handle and SDL otherwise. Entering takes
 * one of two ways, and the one that bypasses SDL is remembered in Covering, which the query reads
 * and leaving clears. For windowed mode, the size and the centring both start from the same work
 * area, so they agree on the display used.
 */
#include "platform/sdl/sdl_full_screen.h"
#include "platform/screen_place.h"
#include "platform/sdl/sdl_error.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Set while the window covers a bare X server's screen without SDL's full-screen state.
bool Covering = false;

// A frame's size when the window manager has not told it yet: a title bar and thin borders.
constexpr int FRAME_WIDTH = 8;
constexpr int FRAME_HEIGHT = 32;

// The X display and window under SDL's window; false on another video driver.
bool X11Window(SDL_Window* window, Display** display, Window* handle) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct it fills, so it must be set before
    // the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    *display = info.info.x11.display;
    *handle = info.info.x11.window;
    return true;
}

// An X server with no window manager: nothing names one on the root window.
bool BareXServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    // True means the atom is only looked up, not created; None then shows that no client has ever
    // named it on this server.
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
    // A property that is not set still returns Success, with type None and no items, so all three
    // are tested.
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
        // Without the bounds neither the covering nor the size check can be done, so SDL's own
        // switch is left to try.
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    if (BareXServer(window)) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        // SDL's window flags do not show this state, so it has to be kept here.
        Covering = true;
        return true;
    }
    // The window manager's resize to the screen is the change SDL waits for, so a window of
    // the screen's size is made a row shorter first.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // For example, a 1920 x 1080 window on a 1920 x 1080 screen becomes 1920 x 1079; a height of 1
    // is left alone, as 0 is no valid size.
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

// A newer XWayland names itself by an extension; an older one is known by the Wayland session
// around it.
bool SdlOnXWayland(SDL_Window* window) {
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, &display, &handle)) {
        return false;
    }
    int opcode = 0, event = 0, error = 0;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* session = SDL_getenv("XDG_SESSION_TYPE");
    // One sign is enough, and an empty WAYLAND_DISPLAY counts as unset. A native Wayland window
    // has already returned false above.
    return XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) ||
           (wayland != nullptr && *wayland != 0) ||
           (session != nullptr && SDL_strcmp(session, "wayland") == 0);
}

bool SdlPointerInWindow(SDL_Window* window, int* x, int* y) {
    Display* display = nullptr;
    Window handle = 0;
    if (X11Window(window, &display, &handle)) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0;
        unsigned int buttons = 0;
        // This is true wherever the pointer is on the window's X screen, so x and y may be
        // negative or beyond the window's size.
        return XQueryPointer(display, handle, &root, &child, &rootX, &rootY, x, y, &buttons);
    }
    if (SDL_GetMouseFocus() != window) {
        return false;
    }
    SDL_GetMouseState(x, y);
    return true;
}

bool SdlOnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "wayland") == 0;
}

void SdlHoldPointer(SDL_Window* window, bool hold) {
    SDL_SetWindowGrab(window, hold && !SdlOnXWayland(window) ? SDL_TRUE : SDL_FALSE);
}

void SdlRealWindowPlace(SDL_Window* window, SDL_Rect* place) {
    SDL_GetWindowPosition(window, &place->x, &place->y);
    SDL_GetWindowSize(window, &place->w, &place->h);
    Display* display = nullptr;
    Window handle = 0;
    XWindowAttributes attributes;
    Window child = 0;
    if (X11Window(window, &display, &handle) &&
        XGetWindowAttributes(display, handle, &attributes)) {
        place->w = attributes.width;
        place->h = attributes.height;
        // The attributes give a position relative to the parent, which may be the window manager's
        // frame, so the client area's corner is translated to the root window instead.
        XTranslateCoordinates(display, handle, attributes.root, 0, 0, &place->x, &place->y, &child);
    }
}

namespace {

SDL_Rect WorkArea(SDL_Window* window) {
    SDL_Rect work{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayUsableBounds(index, &work) != 0) {
        work = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    }
    return work;
}

} // namespace

void SdlCentreWindow(SDL_Window* window, int width, int height) {
    SDL_Rect work = WorkArea(window);
    // A 1280 x 960 window in a 1920 x 1040 work area at 0, 40 goes to 320, 80.
    SDL_SetWindowPosition(window, work.x + (work.w - width) / 2, work.y + (work.h - height) / 2);
}

void SdlWindowedSize(SDL_Window* window, int* width, int* height) {
    SDL_Rect work = WorkArea(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    int frameWidth = FRAME_WIDTH;
    int frameHeight = FRAME_HEIGHT;
    // Borders that add up to no height are taken as not known yet, and the assumed frame stays.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + bottom > 0) {
        frameWidth = left + right;
        frameHeight = top + bottom;
    }
    int scale = WindowScale(work.w, work.h, frameWidth, frameHeight);
    *width = SCREEN_WIDTH * scale;
    *height = SCREEN_HEIGHT * scale;
}
