// The browser program's entry point: the game's WinMain in the preloaded data directory, then
// the page is told the game has ended and the program waits for the player to play again, each
// new run starting from the values a freshly loaded program has.
#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "game/game.h"
#include "images/image_store.h"
#include "platform/emulated/emulated.h"
#include "platform/emulated/emulated_window.h"
#include "platform/web/web_internal.h"
#include "report/report.h"
#include "text/font.h"

#include <cstdio>
#include <emscripten/emscripten.h>
#include <unistd.h>

namespace {

void ResetForNewRun() {
    AppReset();
    InputReset();
    DisplayReset();
    ImageStoreReset();
    FontReset();
    GameReset();
    ReportReset();
    EmulatedReset();
    EmulatedResetWindow();
    WebResetDisplay();
}

} // namespace

// The score the last run ended with, for the page's end screen.
extern "C" EMSCRIPTEN_KEEPALIVE int tevrolin_web_final_score() {
    return FinalScore();
}

int main() {
    if (chdir("/data") != 0) {
        std::fprintf(stderr, "tevrolin: the data directory /data is missing\n");
    }
    static int instance;
    static char commandLine[] = "";
    for (;;) {
        int result =
            WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOWDEFAULT);
        tevrolin_web_game_ended(result);
        if (tevrolin_web_wait_for_new_run() == 0) {
            return result;
        }
        ResetForNewRun();
    }
}
