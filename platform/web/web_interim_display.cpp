// The display of the browser backend for now: the in-memory flip chain of the test backend,
// whose presented frames go to the canvas at each retrace.
#include "platform/headless.h"
#include "platform/web/web_internal.h"

HWND WebWindow();
bool WebWindowDestroyed();

HWND HeadlessWindow() {
    return WebWindow();
}
bool HeadlessWindowDestroyed() {
    return WebWindowDestroyed();
}
void HeadlessLogCall(const std::string&) {}
void HeadlessAdvanceTime(DWORD) {}

void WebStartDisplay() {
    HeadlessSetRetraceAdvancesClock(false);
    HeadlessSetFrameHook([](int) {
        WebWaitForRetrace();
        if (const HeadlessFrame* frame = HeadlessLastFrame()) {
            tevrolin_web_present(frame->indices.data(), 640, frame->palette.data());
        }
    });
}
