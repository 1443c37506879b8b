// The in-memory display: the emulated DirectDraw with presented frames kept for a test to
// look at, and retraces that advance the test's clock instead of sleeping.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"

#include <cstring>
#include <memory>

namespace {

struct HeadlessDisplayState {
    // The steady clock the retraces are counted on: it moves only by waiting for them.
    std::int64_t steady = 0;
    bool retraceClock = true;
    bool capture = false;
    int presented = 0;
    std::function<void(int)> hook;
    HeadlessFrame flipped;
    std::unique_ptr<HeadlessFrame> last;
    std::vector<HeadlessFrame> captured;
};

HeadlessDisplayState State;

void FrameFlipped(const EmulatedFrame& frame) {
    State.flipped.indices.resize(std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        std::memcpy(&State.flipped.indices[std::size_t(y) * SCREEN_WIDTH],
                    frame.indices + std::size_t(y) * std::size_t(frame.pitch), SCREEN_WIDTH);
    }
    std::memcpy(State.flipped.palette.data(), frame.palette, State.flipped.palette.size());
}

void Retrace(bool flipped, int flipIndex) {
    if (flipped) {
        if (State.capture) {
            State.captured.push_back(State.flipped);
        }
        State.last = std::make_unique<HeadlessFrame>(State.flipped);
        ++State.presented;
    }
    if (State.hook) {
        State.hook(flipIndex);
    }
}

std::int64_t Now() {
    return State.steady;
}

// Moves the steady clock to the retrace and, when asked, the millisecond clock by as many
// whole milliseconds, so that 60 retraces make exactly 1000 ms.
void WaitUntil(std::int64_t deadline) {
    if (deadline <= State.steady) {
        return;
    }
    std::int64_t before = State.steady / 1'000'000;
    State.steady = deadline;
    if (State.retraceClock) {
        HeadlessAdvanceTime(static_cast<DWORD>(State.steady / 1'000'000 - before));
    }
}

const EmulatedBackend Backend = {.isGameWindow = EmulatedIsGameWindow,
                                 .windowDestroyed = EmulatedWindowDestroyed,
                                 .frameFlipped = FrameFlipped,
                                 .retrace = Retrace,
                                 .now = Now,
                                 .waitUntil = WaitUntil,
                                 .logCall = HeadlessLogCall};

} // namespace

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    return EmulatedDirectDrawCreate(Backend, driver, object, outer);
}

void HeadlessResetDisplay() {
    EmulatedReset();
    State.steady = 0;
    State.retraceClock = true;
    State.capture = false;
    State.presented = 0;
    State.hook = nullptr;
    State.flipped = HeadlessFrame{};
    State.last.reset();
    State.captured.clear();
}

void HeadlessSetFrameHook(std::function<void(int frameIndex)> hook) {
    State.hook = std::move(hook);
}
void HeadlessSetRetraceAdvancesClock(bool on) {
    State.retraceClock = on;
}

const HeadlessFrame* HeadlessLastFrame() {
    return State.last.get();
}
int HeadlessPresentedFrames() {
    return State.presented;
}
void HeadlessCaptureFrames(bool on) {
    State.capture = on;
}
const std::vector<HeadlessFrame>& HeadlessCapturedFrames() {
    return State.captured;
}

bool HeadlessWriteLastFramePng(const std::string& path) {
    const HeadlessFrame* frame = HeadlessLastFrame();
    if (frame == nullptr) {
        return false;
    }
    return HeadlessWritePng(path, frame->indices.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH,
                            frame->palette.data());
}
