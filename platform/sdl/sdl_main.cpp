// The desktop program's entry point: the game's WinMain on the SDL backend.
#define SDL_MAIN_HANDLED
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"

int main(int, char**) {
    SDL_SetMainReady();
    static int instance;
    static char commandLine[] = "";
    int result =
        WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOWDEFAULT);
    SdlDestroyScreen();
    SdlDestroyWindow();
    SDL_Quit();
    return result;
}
