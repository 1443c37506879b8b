// The browser program's entry point: the game's WinMain in the preloaded data directory,
// then the page is told the game has ended.
#include "platform/web/web_internal.h"

#include <cstdio>
#include <unistd.h>

int main() {
    if (chdir("/data") != 0) {
        std::fprintf(stderr, "tevrolin: the data directory /data is missing\n");
    }
    static int instance;
    static char commandLine[] = "";
    int result =
        WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOWDEFAULT);
    tevrolin_web_game_ended(result);
    return result;
}
