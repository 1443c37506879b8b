// The desktop program's entry point: the game's WinMain on the SDL backend.
#define SDL_MAIN_HANDLED
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"

#include "platform/files.h"
#include "platform/sdl/sdl_ending.h"

#include <cstdio>
#include <unistd.h>

int main(int, char**) {
    SdlWatchSignals();
    PlatformOpenStandardDescriptors();
    SDL_SetMainReady();
    static int instance;
    static char commandLine[] = "";
    int result =
        WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOWDEFAULT);
    // Without its X server nothing of SDL can be freed; the report is closed already.
    if (SdlDisplayLost()) {
        std::fflush(nullptr);
        _exit(1);
    }
    // A run with no display to show it on has failed, whatever its report says.
    bool noDisplay = SdlNoDisplay();
    SdlDestroyScreen();
    SdlDestroyWindow();
    SDL_Quit();
    return noDisplay ? 2 : result;
}
