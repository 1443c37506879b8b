// The browser backend's side of the emulated window: the page's events arrive as the window's
// messages, already in the game's key codes and 640 x 480 pixels; the icon becomes the page's,
// the pointer is hidden over the canvas, and the clock is the page's.
#include "platform/web/web_internal.h"

#include "platform/emulated/emulated_window.h"
#include "platform/icon_file.h"

#include <cmath>

namespace {

void TakePageMessages() {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    while (tevrolin_web_next_message(&message, &wParam, &lParam) != 0) {
        EmulatedPostInput(message, wParam, lParam);
    }
}

void ShowPointer(bool shown) {
    tevrolin_web_show_pointer(shown ? 1 : 0);
}

// The icon file's largest image becomes the page's icon, as the window's on the desktop.
HICON LoadIcon(const char* name) {
    IconImage image{};
    if (!ReadIconFile(name, &image)) {
        return nullptr;
    }
    tevrolin_web_set_icon(image.pixels.data(), image.width, image.height);
    static int token;
    return reinterpret_cast<HICON>(&token);
}

// Milliseconds of the page's clock, wrapping at 32 bits like the system's multimedia timer.
DWORD Time() {
    double now = std::floor(tevrolin_web_now());
    return static_cast<DWORD>(static_cast<unsigned long long>(now < 0 ? 0 : now));
}

// The page cannot be waited on: GetMessageA on an empty queue gives a quit message.
const EmulatedWindowSide Side = {
    .showPointer = ShowPointer, .loadIcon = LoadIcon, .takeInput = TakePageMessages, .time = Time};

} // namespace

const EmulatedWindowSide& EmulatedBackendWindow() {
    return Side;
}
