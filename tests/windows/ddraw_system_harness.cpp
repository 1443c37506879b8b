// The behaviour table's harness on the system's own DirectDraw: the table is compiled against
// the system's headers here, and a plain popup window may own the display. The system cannot
// lose its surfaces on request, and shows neither its palette nor its frame to a program, so
// the cases that need those are skipped.
#include "tests/platform/ddraw_harness.h"

namespace {

HWND Window;

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void HarnessStart() {
    if (Window != nullptr) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Harness";
    RegisterClassExA(&windowClass);
    Window = CreateWindowExA(0, "Harness", "Harness", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                             nullptr, nullptr, windowClass.hInstance, nullptr);
}

HWND HarnessWindow() {
    return Window;
}

bool HarnessIsEmulation() {
    return false;
}

// An exclusive display is lost when its window's program is switched away from.
bool HarnessLoseSurfaces() {
    SendMessageA(Window, WM_ACTIVATEAPP, FALSE, 0);
    return true;
}

bool HarnessShownPalette(unsigned char*) {
    return false;
}

bool HarnessLastFrame(std::vector<unsigned char>&) {
    return false;
}
