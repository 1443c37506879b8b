// The retrace clock of the emulated DirectDraw, on a backend whose clock the test moves:
// where each Flip's retrace falls, and what the lock that waits for it hands the backend.
#include "platform/emulated/emulated.h"
#include "platform/headless.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Retraces {
    std::int64_t now = 0;
    std::vector<std::int64_t> waits;
    std::vector<bool> shown;
};

Retraces Seen;

const EmulatedBackend TestClock = {
    .isGameWindow = [](HWND) { return true; },
    .windowDestroyed = [] { return false; },
    .openScreen = [] { return true; },
    .closeScreen = [] {},
    .frameFlipped = [](const EmulatedFrame&) {},
    .retrace = [](bool flipped, int) { Seen.shown.push_back(flipped); },
    .now = [] { return Seen.now; },
    .waitUntil =
        [](std::int64_t deadline) {
            Seen.waits.push_back(deadline);
            Seen.now = std::max(Seen.now, deadline);
        },
};

// A display made as the game makes it, on the test's clock from 0.
struct TestDisplay {
    TestDisplay() {
        HeadlessReset();
        Seen = Retraces{};
        static int window;
        EmulatedDirectDrawCreate(TestClock, nullptr, &object, nullptr);
        object->SetCooperativeLevel(reinterpret_cast<HWND>(&window),
                                    DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        object->SetDisplayMode(640, 480, 8);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        object->CreateSurface(&desc, &primary, nullptr);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        primary->GetAttachedSurface(&caps, &back);
    }
    ~TestDisplay() { HeadlessReset(); }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // The game's frame: the flip, then the lock of the back buffer that waits for it.
    HRESULT Frame() {
        HRESULT flipped = primary->Flip(nullptr, 0);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_EQ(back->Unlock(nullptr), DD_OK);
        return flipped;
    }

    LPDIRECTDRAW object = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
};

TEST(Retrace, RetracesFallOnExactSixtiethsOfASecondFromTheFirstFlip) {
    TestDisplay display;
    Seen.now = 5'000'000;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(display.Frame(), DD_OK);
    }
    ASSERT_EQ(Seen.waits.size(), 60u);
    EXPECT_EQ(Seen.waits[0], 5'000'000 + 16'666'666);
    EXPECT_EQ(Seen.waits[1], 5'000'000 + 33'333'333);
    EXPECT_EQ(Seen.waits[59], 5'000'000 + 1'000'000'000) << "no rounding accumulates";
    EXPECT_EQ(Seen.shown, std::vector<bool>(60, true));
}

// A game a little late keeps to the grid of retraces and so catches up; one far behind
// starts the count afresh instead of running a burst of frames.
TEST(Retrace, ALateGameCatchesUpOnlyAFewRetraces) {
    struct Lateness {
        std::int64_t late;
        std::int64_t nextWait;
    };
    const Lateness cases[] = {
        {10'000'000, 33'333'333},
        {60'000'000, 33'333'333},
        {5 * 16'666'666 + 1, 16'666'666 + 5 * 16'666'666 + 1 + 16'666'666},
        {1'000'000'000, 16'666'666 + 1'000'000'000 + 16'666'666},
    };
    for (const Lateness& c : cases) {
        TestDisplay display;
        display.Frame();
        Seen.now += c.late;
        display.Frame();
        ASSERT_EQ(Seen.waits.size(), 2u);
        EXPECT_EQ(Seen.waits[1], c.nextWait) << "late by " << c.late << " ns";
    }
}

// A flip that fails still has its retrace, so a display whose flips fail keeps the game's
// pace; only a successful one shows a frame there.
TEST(Retrace, AFailedFlipIsPacedAndShowsNothing) {
    TestDisplay display;
    LPDIRECTDRAWSURFACE primary = display.primary;
    LPDIRECTDRAWSURFACE back = display.back;
    EXPECT_EQ(display.Frame(), DD_OK);
    EmulatedFailOperation("Flip", 1);
    EXPECT_EQ(display.Frame(), DDERR_GENERIC);
    EmulatedLoseSurfaces();
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACELOST);
    EmulatedRestoreSurfaces();
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACEBUSY);
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);
    EXPECT_EQ(display.Frame(), DD_OK);
    EXPECT_EQ(Seen.shown, (std::vector<bool>{true, false, false, false, true}));
    ASSERT_EQ(Seen.waits.size(), 5u);
    EXPECT_EQ(Seen.waits[4], 5 * 1'000'000'000LL / 60);
}

// The release of the chain hands over a retrace no lock waited for.
TEST(Retrace, ReleaseHandsOverTheLastFlip) {
    TestDisplay display;
    ASSERT_EQ(display.primary->Flip(nullptr, 0), DD_OK);
    EXPECT_TRUE(Seen.shown.empty());
    EXPECT_EQ(display.object->Release(), 0u);
    EXPECT_EQ(Seen.shown, std::vector<bool>{true});
}

} // namespace
