/*
 * Loads tables, fonts and images, brings the display up, then repeats pump, compose and present
 * until Escape is released, the lives run out, a quit is requested or the display is not ready.
 */
#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "game/angles.h"
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "report/report.h"
#include "text/font.h"

void RunGame() {
    BuildTrigTables();
    LoadFonts();
    ClearImageStore();
    LoadImageList("이미지.txt");
    DisplayInit();
    LoadPcx("back.pcx");
    LastSpawnTime = timeGetTime();

    // A game that cannot show anything ends at once, with its report complete.
    while (!KeyReleased(VK_ESCAPE) && Lives > 0 && !QuitRequested && DisplayReady()) {
        PumpMessages();
        ComposeFrame();
        PresentFrame();
    }
    // Of the loop's four ways to end, only this one adds a report line.
    if (!DisplayReady()) {
        LogStatus(1, "화면을 쓸 수 없어 게임을 끝냅니다.");
    }
    DisplayShutdown();
}

int FinalScore() {
    return Score;
}
