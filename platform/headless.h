// Controls of the in-memory backend for tests, benchmarks, fuzzers and tools: messages the
// test posts, a clock the test sets, a log of the platform calls made. The display side of
// the backend (flip chain, palette, captured frames, faults) is declared further down; it is
// the emulated DirectDraw of platform/emulated, whose controls these forward to.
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
std::size_t HeadlessPendingMessages();

// The millisecond clock behind timeGetTime.
void HeadlessSetTime(DWORD milliseconds);
void HeadlessAdvanceTime(DWORD milliseconds);
DWORD HeadlessTime();

// The one window the game created (null before CreateWindowExA), and whether it was destroyed.
HWND HeadlessWindow();
bool HeadlessWindowDestroyed();
int HeadlessCursorShowCount();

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

// Row stride of the surfaces the next CreateSurface makes: 640 (the default) or wider.
void HeadlessSetPitch(int pitch);
int HeadlessPitch();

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
int HeadlessFlipCalls();
void HeadlessCaptureFrames(bool on);
const std::vector<HeadlessFrame>& HeadlessCapturedFrames();
// The palette the display shows now (768 bytes): black with a white last entry until the
// game attaches one.
const unsigned char* HeadlessDisplayPalette();
// The surfaces' memory, for tests that look past column 639: the buffer the game draws into
// (back) and the one shown (front), each pitch x 480 bytes; null while no surface exists.
const unsigned char* HeadlessBackBuffer();
const unsigned char* HeadlessFrontBuffer();
// DirectDraw objects created and not yet released down to a count of zero.
int HeadlessLiveDisplayObjects();

// Faults. The named operation ("DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode",
// "CreateSurface", "CreatePalette", "GetAttachedSurface", "Lock", "Unlock", "Flip",
// "SetPalette") returns `result` instead of doing its work: on every call from now on when
// nth is 0, otherwise on `count` calls starting with the nth call after this request. A
// result that is not negative makes the call do its work and return that success code.
void HeadlessFailOperation(const std::string& operation, int nth = 0, int count = 1,
                           HRESULT result = DDERR_GENERIC);
// Release of the named interface ("IDirectDraw", "IDirectDrawSurface", "IDirectDrawPalette")
// returns this count and keeps the object alive.
void HeadlessSetReleaseCount(const std::string& interfaceName, ULONG count);
void HeadlessClearFaults();
// The flip chain's memory is lost, as when another program takes the screen: Lock, Unlock
// and Flip fail with DDERR_SURFACELOST until restored or made anew.
void HeadlessLoseSurfaces();
void HeadlessRestoreSurfaces();

// Writes 8-bit palette indices as an indexed-colour PNG for a person to look at; false when
// the file cannot be written.
bool HeadlessWritePng(const std::string& path, const unsigned char* indices, int width, int height,
                      int pitch, const unsigned char* palette768);
bool HeadlessWriteLastFramePng(const std::string& path);
