// The DirectDraw program's display wrapper (platform/windows/win_ddraw.cpp) on the system's
// DirectDraw: a display lost by a switch to another program is restored, with its palette,
// once the program is switched back to, and the game's flip and lock then go on succeeding.
#include <gtest/gtest.h>
#include <windows.h>

#include <ddraw.h>

namespace {

// Passes each message on unchanged, so any reaction to WM_ACTIVATEAPP has to come from the display
// code rather than from this window.
LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Builds a 640 x 480, 8-bit exclusive display with a two-surface flip chain for each test. A test
// then loses it with SwitchAwayAndBack and checks that the next Flip or Lock succeeds without the
// test pumping messages itself.
class LostDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = PlainProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Restore";
        // The result goes unchecked: a later test in the same process finds the name already
        // registered, and CreateWindowExA uses that class.
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "Restore", "Restore", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
        // Exclusive mode has to come before SetDisplayMode and the flipping primary surface, which
        // both depend on it.
        ASSERT_EQ(object->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN |
                                                          DDSCL_ALLOWREBOOT),
                  DD_OK);
        // At 8 bits a pixel is a palette index, which is why the primary surface can take a
        // palette below.
        ASSERT_EQ(object->SetDisplayMode(640, 480, 8), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
        ASSERT_EQ(object->CreateSurface(&desc, &primary, nullptr), DD_OK);
        DDSCAPS caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        PALETTEENTRY entries[256] = {};
        // One entry that is not black, so ThePaletteIsSetAgain can tell this palette from a blank
        // one.
        entries[11] = {90, 150, 220, 0};
        ASSERT_EQ(object->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
        ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    }

    void TearDown() override {
        // A failed ASSERT in SetUp still leads here, with the later pointers null. Surfaces go
        // before the DirectDraw object, and the window they were tied to goes last.
        if (primary != nullptr) {
            primary->Release();
        }
        if (object != nullptr) {
            object->Release();
        }
        if (window != nullptr) {
            DestroyWindow(window);
        }
    }

    // The game's lock of the back buffer, as LockBackBuffer makes it.
    HRESULT LockAndUnlockBack(void** bits) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        // The zeroed desc leaves bits null if the lock fails, and only a lock that succeeded is
        // unlocked.
        HRESULT locked = back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
        *bits = desc.lpSurface;
        if (locked == DD_OK) {
            back->Unlock(nullptr);
        }
        return locked;
    }

    // The program is switched away from; the switch back waits in the queue, where a pump
    // finds it.
    void SwitchAwayAndBack() {
        // Sent, so the loss is handled before this returns; the activation is only posted and
        // stays unseen until something reads the queue.
        SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
        PostMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    }

    HWND window = nullptr;
    LPDIRECTDRAW object = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
    LPDIRECTDRAWPALETTE palette = nullptr;
};

TEST_F(LostDisplay, FlipAndLockGoOnAfterTheSwitchBack) {
    void* bits = nullptr;
    // Shows that the lock works before the loss, so a later failure comes from the switch.
    ASSERT_EQ(LockAndUnlockBack(&bits), DD_OK);
    SwitchAwayAndBack();
    EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);
    EXPECT_EQ(LockAndUnlockBack(&bits), DD_OK);
    EXPECT_NE(bits, nullptr);
    // Two surfaces take turns as the back buffer, so three more flips bring each of them round
    // again after the restore.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);
        EXPECT_EQ(LockAndUnlockBack(&bits), DD_OK);
    }
}

// Here Lock is the first call to meet the loss, with no Flip before it to bring the display back.
TEST_F(LostDisplay, LockOfTheLostBackBufferWaitsForTheSwitchBack) {
    SwitchAwayAndBack();
    void* bits = nullptr;
    EXPECT_EQ(LockAndUnlockBack(&bits), DD_OK);
    EXPECT_NE(bits, nullptr);
}

TEST_F(LostDisplay, ThePaletteIsSetAgain) {
    SwitchAwayAndBack();
    ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
    LPDIRECTDRAWPALETTE shown = nullptr;
    // GetPalette adds a reference, which the Release at the end gives back.
    ASSERT_EQ(primary->GetPalette(&shown), DD_OK);
    PALETTEENTRY entry{};
    ASSERT_EQ(shown->GetEntries(0, 11, 1, &entry), DD_OK);
    EXPECT_EQ(entry.peRed, 90);
    EXPECT_EQ(entry.peGreen, 150);
    EXPECT_EQ(entry.peBlue, 220);
    shown->Release();
}

} // namespace
