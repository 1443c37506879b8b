// HeadlessReset: after a test has used every part of the backend, the next one finds it as a
// new process would.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_messages.h"
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registers the class on every call, because a reset forgets it and CreateWindowExA returns null
// for an unregistered class.
HWND MakeWindow() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = "Reset";
    RegisterClassExA(&windowClass);
    return CreateWindowExA(0, "Reset", "Reset", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                           HeadlessInstance(), nullptr);
}

// Creates the whole chain, draws, flips, and leaves the back buffer locked and every
// object alive, with faults, a wide pitch, a hook and capture on.
void UseEverything(int& hookCalls) {
    HWND window = MakeWindow();
    // Differs from the default 640, so a pitch that survived the reset would show.
    EmulatedSetPitch(704);
    // The hook keeps a reference to the caller's counter, so that counter must outlive the hook,
    // which stays set until the next reset.
    HeadlessSetFrameHook([&hookCalls](int) { ++hookCalls; });
    HeadlessCaptureFrames(true);
    HeadlessSetRetraceAdvancesClock(false);
    HeadlessAdvanceTime(1234);
    HeadlessKeyDown(VK_ESCAPE);
    ShowCursor(FALSE);

    LPDIRECTDRAW object = nullptr;
    // A failed ASSERT returns only from this helper, so the test must check HasFatalFailure before
    // going on.
    ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
    ASSERT_EQ(object->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(object->SetDisplayMode(640, 480, 8), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    LPDIRECTDRAWSURFACE primary = nullptr;
    ASSERT_EQ(object->CreateSurface(&desc, &primary, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    LPDIRECTDRAWSURFACE back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    // All entries are black, so the 255 the test later finds in the shown palette cannot come from
    // here.
    PALETTEENTRY entries[256]{};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(object->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr),
              DD_OK);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    ASSERT_EQ(back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Marks the first pixel, so that a 0 read there from the new chain shows its buffer does not
    // carry old contents.
    static_cast<unsigned char*>(locked.lpSurface)[0] = 7;
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // This lock is never released, so the reset has to cope with a surface still held.
    ASSERT_EQ(back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // The faults and the forced count are set last, since the calls above must succeed; they are
    // still pending when the reset comes.
    EmulatedFailOperation("DirectDrawCreate", 2);
    EmulatedFailOperation("Flip");
    EmulatedSetReleaseCount("IDirectDraw", 3);
}

// Works in three steps: dirty the state, read it back through the query functions right after the
// reset, then build a second chain to reach what no query shows, such as pending faults and the
// hook.
TEST(HeadlessReset, LeavesNothingOfTheLastTestBehind) {
    int hookCalls = 0;
    UseEverything(hookCalls);
    ASSERT_FALSE(HasFatalFailure());
    // One flip ran the hook once, which proves it was live; the same count after the second
    // chain's flip then means it is gone.
    ASSERT_EQ(hookCalls, 1);

    HeadlessReset();

    EXPECT_EQ(EmulatedPendingMessages(), 0u);
    EXPECT_EQ(HeadlessTime(), 0u);
    EXPECT_EQ(EmulatedWindow(), nullptr);
    EXPECT_FALSE(EmulatedWindowDestroyed());
    EXPECT_EQ(EmulatedCursorCount(), 0);
    EXPECT_TRUE(HeadlessCallLog().empty());
    EXPECT_EQ(EmulatedPitch(), 640);
    EXPECT_EQ(HeadlessLastFrame(), nullptr);
    EXPECT_EQ(HeadlessPresentedFrames(), 0);
    EXPECT_EQ(EmulatedFlipCalls(), 0);
    EXPECT_TRUE(HeadlessCapturedFrames().empty());
    EXPECT_EQ(EmulatedBackBuffer(), nullptr);
    EXPECT_EQ(EmulatedFrontBuffer(), nullptr);
    EXPECT_EQ(EmulatedLiveObjects(), 0);
    const unsigned char* shown = EmulatedShownPalette();
    EXPECT_EQ(shown[0], 0);
    // Byte 765 is 3 * 255, the red of the last entry, so the palette after a reset runs from 0 in
    // its first entry to 255 in its last.
    EXPECT_EQ(shown[765], 255);

    // A window class must be registered again before a window can be made.
    EXPECT_EQ(CreateWindowExA(0, "Reset", "Reset", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              HeadlessInstance(), nullptr),
              nullptr);

    // The chain can be made again, no fault or forced count fires, the clock moves with the
    // retrace, the pitch is 640, the buffers are cleared and the old hook is gone.
    HWND window = MakeWindow();
    LPDIRECTDRAW object = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
    ASSERT_EQ(object->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(object->SetDisplayMode(640, 480, 8), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    LPDIRECTDRAWSURFACE primary = nullptr;
    ASSERT_EQ(object->CreateSurface(&desc, &primary, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    LPDIRECTDRAWSURFACE back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    ASSERT_EQ(back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(locked.lPitch, 640);
    EXPECT_EQ(static_cast<unsigned char*>(locked.lpSurface)[0], 0);
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Waiting for the flip's retrace is what moves the clock, so the time is read only after this
    // lock.
    ASSERT_EQ(back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(hookCalls, 1);
    // One retrace is a sixtieth of a second, 16.67 ms, which reads as 16 in whole milliseconds. A
    // leftover 1234 or a clock still detached from the retrace would give another value.
    EXPECT_EQ(HeadlessTime(), 16u);
    EXPECT_TRUE(HeadlessCapturedFrames().empty());
    // A forced count of 3 left from before would be returned here instead of 0.
    EXPECT_EQ(object->Release(), 0u);
    // Clears this test's own window, class and chain, so that the next test does not inherit them.
    HeadlessReset();
}

} // namespace
