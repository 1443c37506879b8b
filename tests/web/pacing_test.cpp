// The browser backend's pacing against displays of every common refresh rate: the page is
// played by this program, whose animation frames come at a display's refresh on a simulated
// clock, so that the rates are exact and the run takes no real time.
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/web/web_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SimulatedPage {
    double now = 1000;
    double refreshMs = 1000.0 / 60;
    // Animation frames come this much late in turn (0, +j, 0, -j, ...), as a display's do.
    double jitterMs = 0;
    long long frame = 0;
    // A stretch of time in which no animation frame comes, as for a hidden page.
    double awayFrom = -1;
    double awayMs = 0;
    std::vector<double> shown;
};

SimulatedPage Page;

double NextFrameTime() {
    ++Page.frame;
    double jitter[] = {0, Page.jitterMs, 0, -Page.jitterMs};
    return 1000 + static_cast<double>(Page.frame) * Page.refreshMs + jitter[Page.frame % 4];
}

LRESULT CALLBACK NoProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

} // namespace

extern "C" {
int tevrolin_web_next_message(UINT*, WPARAM*, LPARAM*) {
    return 0;
}
double tevrolin_web_now() {
    return Page.now;
}
double tevrolin_web_steady_now() {
    return Page.now;
}
double tevrolin_web_animation_frame() {
    double next = NextFrameTime();
    while (next <= Page.now) {
        next = NextFrameTime();
    }
    if (Page.awayFrom >= 0 && next >= Page.awayFrom) {
        while (next < Page.awayFrom + Page.awayMs) {
            next = NextFrameTime();
        }
        Page.awayFrom = -1;
    }
    Page.now = next;
    return next;
}
void tevrolin_web_show(const unsigned char*, int, int, int, int) {
    Page.shown.push_back(Page.now);
}
void tevrolin_web_set_icon(const unsigned char*, int, int) {}
void tevrolin_web_show_pointer(int) {}
void tevrolin_web_game_ended(int) {}
}

namespace {

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedReset();
        EmulatedResetWindow();
        WebResetDisplay();
        Page = SimulatedPage{};
        WNDCLASSEXA windowClass{};
        windowClass.lpfnWndProc = NoProcedure;
        RegisterClassExA(&windowClass);
        HWND window = CreateWindowExA(0, "", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
        ASSERT_EQ(object->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(object->SetDisplayMode(640, 480, 8), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        ASSERT_EQ(object->CreateSurface(&desc, &primary, nullptr), DD_OK);
        DDSCAPS caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    }

    void TearDown() override {
        if (primary != nullptr) {
            primary->Release();
        }
        if (object != nullptr) {
            object->Release();
        }
        EmulatedReset();
    }

    // The game's frame: a waiting lock of the back buffer, then a flip.
    void PlayFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            DDSURFACEDESC desc{};
            desc.dwSize = sizeof desc;
            ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
            ASSERT_EQ(back->Unlock(nullptr), DD_OK);
            ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
        }
    }

    // Frames shown per second between the shown frames first and last.
    static double Rate(std::size_t first, std::size_t last) {
        return static_cast<double>(last - first) * 1000 / (Page.shown[last] - Page.shown[first]);
    }

    LPDIRECTDRAW object = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
};

struct Display {
    const char* name;
    double hertz;
    double jitterMs;
    double expectedRate;
};

TEST_F(PacingTest, SixtyFramesASecondOnEveryDisplayFastEnoughAndNeverMore) {
    const Display displays[] = {
        {"60 Hz", 60, 0, 60},
        {"60 Hz, frames up to 2 ms off", 60, 2, 60},
        {"61 Hz", 61, 0, 60},
        {"59.94 Hz", 59.94, 0, 59.94},
        {"75 Hz", 75, 0, 60},
        {"120 Hz", 120, 0, 60},
        {"120 Hz, frames up to 1 ms off", 120, 1, 60},
        {"144 Hz", 144, 0, 60},
        {"240 Hz", 240, 0, 60},
        {"50 Hz: as fast as it shows", 50, 0, 50},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        TearDown();
        SetUp();
        Page.refreshMs = 1000 / d.hertz;
        Page.jitterMs = d.jitterMs;
        PlayFrames(1300);
        ASSERT_GE(Page.shown.size(), 1200u);
        // After the first second, in which the refresh is learnt.
        EXPECT_NEAR(Rate(60, Page.shown.size() - 1), d.expectedRate, 0.05);
        for (std::size_t i = 61; i < Page.shown.size(); ++i) {
            ASSERT_GE(Page.shown[i] - Page.shown[i - 1], Page.refreshMs - 2 * d.jitterMs - 0.01)
                << "two frames shown on one animation frame at frame " << i;
        }
    }
}

TEST_F(PacingTest, AHiddenPageStopsAndGoesOnWithoutABurst) {
    Page.refreshMs = 1000.0 / 144;
    PlayFrames(120);
    Page.awayFrom = Page.now + 5;
    Page.awayMs = 5000;
    PlayFrames(300);
    std::size_t gap = 0;
    for (std::size_t i = 1; i < Page.shown.size(); ++i) {
        if (Page.shown[i] - Page.shown[i - 1] > 1000) {
            gap = i;
        }
    }
    ASSERT_NE(gap, 0u) << "no frames stopped while the page was away";
    ASSERT_GT(Page.shown.size(), gap + 120);
    EXPECT_NEAR(Rate(gap, gap + 120), 60, 0.5);
}

} // namespace
