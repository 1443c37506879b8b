// The main of the desktop backend's test program, which cannot link the headless backend that
// tevrolin_test_main brings: before each test the SDL window and the emulated core are put
// back as a new process finds them, and the off-screen driver makes windows without a display.
#include "platform/emulated/emulated.h"
#include "platform/sdl/sdl_window.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class FreshWindow : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        std::printf("[ fresh    ] every test starts from the start values\n");
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        SdlDestroyWindow();
        EmulatedReset();
    }
};

} // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWindow);
    int result = RUN_ALL_TESTS();
    SdlDestroyWindow();
    SDL_Quit();
    return result;
}
