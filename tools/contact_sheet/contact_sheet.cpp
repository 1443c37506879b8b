// contact_sheet DATA_DIR OUTPUT.png
// Loads the data directory with the game's own loaders (in the current directory, which
// takes the copies and the report file) and draws every frame of every page with DrawSprite
// on one 640 x 480 screen in the game's palette, for a person to look over the art.
#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "platform/headless.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// The image list's name as the game holds it, in CP949.
const char IMAGE_LIST[] = "\xC0\xCC\xB9\xCC\xC1\xF6.txt";

void Draw(int x, int y, int page, int frame) {
    if (frame < PageFrameCount[page]) {
        DrawSprite(x, y, FrameTable[page][frame]);
    }
}

void DrawRow(int x, int y, int step, int page) {
    for (int frame = 0; frame < 4; ++frame) {
        Draw(x + step * frame, y, page, frame);
    }
}

// Row by row: kinds 0 and 1, kinds 2 and 3, the player with the cross-hair and a HUD's row
// of life icons, the ground strip alone, and the two strips as the game layers them with an
// enemy of each kind and the player standing between them.
void DrawSheet() {
    ClearFrame(11);
    DrawRow(8, 8, 72, 0);
    DrawRow(328, 8, 72, 3);
    DrawRow(8, 64, 72, 4);
    DrawRow(312, 64, 82, 6);
    DrawRow(8, 124, 80, 1);
    Draw(344, 148, 2, 0);
    for (int i = 0; i < 19; ++i) {
        Draw(376 + 5 * i, 150, 2, 1);
    }
    Draw(488, 150, 2, 1);
    Draw(0, 192, 5, 0);
    Draw(-20, 364, 5, 0);
    Draw(620, 364, 5, 0);
    const int kinds[] = {0, 3, 4, 6};
    for (int i = 0; i < 4; ++i) {
        Draw(40 + 100 * i, 316 + 6 * (i % 2), kinds[i], i % 2 == 0 ? 0 : 2);
    }
    Draw(520, 310, 1, 0);
    Draw(0, 394, 5, 0);
}

bool OpenDisplay() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WndProc;
    windowClass.lpszClassName = "Tevrolin";
    RegisterClassExA(&windowClass);
    MainWindow = CreateWindowExA(0, "Tevrolin", "Tevrolin", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, HeadlessInstance(),
                                 nullptr);
    DisplayInit();
    return DisplayReady();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: contact_sheet DATA_DIR OUTPUT.png\n";
        return 1;
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(argv[1], error)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), entry.path().filename(),
                          fs::copy_options::overwrite_existing, error);
        }
    }
    fs::remove("보고서.txt", error);
    ClearImageStore();
    LoadImageList(IMAGE_LIST);
    if (!OpenDisplay()) {
        std::cerr << "contact_sheet: the headless display did not open\n";
        return 1;
    }
    LoadPcx("back.pcx");
    for (int page = 0; page <= 6; ++page) {
        if (PageFrameCount[page] == 0) {
            std::cerr << "contact_sheet: page " << page << " is empty; see "
                      << (fs::current_path() / "보고서.txt").string() << "\n";
            return 1;
        }
    }
    DrawSheet();
    PresentFrame();
    bool written = HeadlessWriteLastFramePng(argv[2]);
    DisplayShutdown();
    if (!written) {
        std::cerr << "contact_sheet: " << argv[2] << " cannot be written\n";
        return 1;
    }
    return 0;
}
