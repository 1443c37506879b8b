// Controls of the in-memory backend for tests, benchmarks, fuzzers and tools: input the test
// posts, a clock the test sets, a log of the platform calls made, and the frames presented.
// The window and the display themselves are the emulated core's, and so are their controls
// (platform/emulated/emulated.h, emulated_window.h): the game window, the cursor count, the
// pitch, the buffers, the palette shown and the faults.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <string>
#include <vector>

// Queues a message for the game window; it is taken by the next PeekMessageA/GetMessageA.
void HeadlessPostMessage(UINT message, WPARAM wParam, LPARAM lParam);
// Helpers for the common messages: a key press or release, a move, a left click's halves.
void HeadlessKeyDown(int virtualKey);
void HeadlessKeyUp(int virtualKey);
void HeadlessMouseMove(int x, int y);
void HeadlessLeftDown();
void HeadlessLeftUp();
// A close request from the desktop: WM_CLOSE, which DefWindowProcA turns into WM_DESTROY.
void HeadlessCloseWindow();

// The millisecond clock behind timeGetTime.
void HeadlessSetTime(DWORD milliseconds);
void HeadlessAdvanceTime(DWORD milliseconds);
DWORD HeadlessTime();

// Every platform call with its arguments, one line each, e.g. "ShowCursor(0)".
const std::vector<std::string>& HeadlessCallLog();
void HeadlessClearCallLog();
void HeadlessLogCall(const std::string& line);

// The instance handle to pass to WinMain.
HINSTANCE HeadlessInstance();

// Puts the whole backend back as a new process finds it: no messages, clock at 0, no window
// or class, empty call log, no display objects, surfaces or frames, no faults, pitch 640, no
// frame hook, the retrace clock on and capture off.
void HeadlessReset();

// ---------------------------------------------------------------------------------------------
// The display: an emulated 640 x 480 x 8 mode with a flip chain of two buffers.

#include "platform/ddraw.h"

#include <array>

// One presented frame: 640 x 480 palette indices, rows packed, and the 256 RGB triples the
// display showed them in (entries 0 and 255 as the display keeps them).
struct HeadlessFrame {
    std::vector<unsigned char> indices;
    std::array<unsigned char, 768> palette{};
};

// Called at the retrace of every Flip, successful or not, with the flip's index (0 for the
// first), so a scripted test can post the messages of the next frame. The retrace comes
// when the game waits for it: its lock of the back buffer with DDLOCK_WAIT, its next Flip,
// or the release of the flip chain.
void HeadlessSetFrameHook(std::function<void(int frameIndex)> hook);
// Whether each retrace (Flip) advances the clock by 1/60 s: after n flips it has advanced
// floor(n * 1000 / 60) ms, so 60 flips make 1000 ms. On by default.
void HeadlessSetRetraceAdvancesClock(bool on);

// Presented frames: the last one (null before the retrace of the first successful Flip), how
// many there were, and, when capture is on, all of them in order.
const HeadlessFrame* HeadlessLastFrame();
int HeadlessPresentedFrames();
void HeadlessCaptureFrames(bool on);
const std::vector<HeadlessFrame>& HeadlessCapturedFrames();
// Writes 8-bit palette indices as an indexed-colour PNG for a person to look at; false when
// the file cannot be written.
bool HeadlessWritePng(const std::string& path, const unsigned char* indices, int width, int height,
                      int pitch, const unsigned char* palette768);
bool HeadlessWriteLastFramePng(const std::string& path);
