// The in-memory backend's side of the window: no native window, input the test posts, a
// clock the test sets, and a log of the platform calls made.
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"

#include <string>

namespace {

DWORD Clock = 0;
std::vector<std::string> Calls;

// The address of a static gives a non-null handle that is the same on every call; there is no
// picture behind it.
HICON LoadIcon(const char*) {
    static int token;
    return reinterpret_cast<HICON>(&token);
}

DWORD Time() {
    return Clock;
}

const EmulatedWindowSide Side = {.loadIcon = LoadIcon, .time = Time, .logCall = HeadlessLogCall};

} // namespace

const EmulatedWindowSide& EmulatedBackendWindow() {
    return Side;
}

void HeadlessResetWindow() {
    EmulatedResetWindow();
    Clock = 0;
    Calls.clear();
}

// The display goes first: the window's part empties the call log as its last step, so a line
// logged during either reset does not survive.
void HeadlessReset() {
    HeadlessResetDisplay();
    HeadlessResetWindow();
}

void HeadlessLogCall(const std::string& line) {
    Calls.push_back(line);
}
// The reference is to the live log: later calls add to it and a clear empties it, so copy it to
// compare before and after.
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
    EmulatedPostInput(message, wParam, lParam);
}

void HeadlessKeyDown(int virtualKey) {
    HeadlessPostMessage(WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
}
void HeadlessKeyUp(int virtualKey) {
    HeadlessPostMessage(WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}
// Packs y into the high word and x into the low one. The mask keeps a negative x from overwriting
// y: (-1, 5) becomes 0x0005FFFF.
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

void HeadlessSetTime(DWORD milliseconds) {
    Clock = milliseconds;
}
// Unsigned addition, so the clock wraps to 0 past 2^32 - 1 ms.
void HeadlessAdvanceTime(DWORD milliseconds) {
    Clock += milliseconds;
}
DWORD HeadlessTime() {
    return Clock;
}
