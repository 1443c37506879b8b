// The behaviour table's harness on the emulated DirectDraw, through the headless backend.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"
#include "tests/platform/ddraw_harness.h"

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// The reset has to come first: it forgets registered window classes, so each case registers its
// class again before creating the window. The returned handle is dropped because HarnessWindow
// asks the emulation for the current window.
void HarnessStart() {
    HeadlessReset();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = "Harness";
    RegisterClassExA(&windowClass);
    CreateWindowExA(0, "Harness", "Harness", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                    HeadlessInstance(), nullptr);
}

HWND HarnessWindow() {
    return EmulatedWindow();
}

bool HarnessIsEmulation() {
    return true;
}

bool HarnessLoseSurfaces() {
    EmulatedLoseSurfaces();
    return true;
}

// The caller owns the array, and all 768 bytes are overwritten, so later palette changes do not
// reach the copy.
bool HarnessShownPalette(unsigned char colours[768]) {
    const unsigned char* shown = EmulatedShownPalette();
    std::copy(shown, shown + 768, colours);
    return true;
}

bool HarnessLastFrame(std::vector<unsigned char>& indices) {
    const HeadlessFrame* frame = HeadlessLastFrame();
    // Null means nothing has been presented since the reset; the caller's vector is then left as
    // it was.
    if (frame == nullptr) {
        return false;
    }
    indices = frame->indices;
    return true;
}
