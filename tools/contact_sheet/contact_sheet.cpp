// contact_sheet DATA_DIR OUTPUT.png
// Loads the data directory with the game's own loaders (in the current directory, which
// takes the copies and the report file) and draws every frame of every page with DrawSprite,
// labelled by DrawText with its page, number and size, in the game's palette, for a person to
// look over the art: three 640 x 480 screens one above the other.
#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "platform/headless.h"
#include "text/font.h"
#include "text/text.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The image list's name as the game holds it, in CP949.
const char IMAGE_LIST[] = "\xC0\xCC\xB9\xCC\xC1\xF6.txt";

constexpr int LABEL = 1; // the outline's near-black reads over the sky
constexpr int SCREENS = 3;

struct PageRow {
    int page;
    const char* what;
    int top;  // the heading's row; the frames stand 18 rows below it
    int step; // columns from one frame to the next; 0 for a frame as wide as the screen
};

// Screen 1 holds the four enemy kinds, screen 2 the player, the HUD's sprites and the ground.
const PageRow Rows[SCREENS - 1][4] = {
    {{PAGE_RIFLEMAN, "enemy kind 0, the rifleman", 6, 150},
     {PAGE_HEAVY_GUNNER, "enemy kind 1, the heavy gunner", 124, 150},
     {PAGE_SPREAD_GUNNER, "enemy kind 2, the spread gunner", 242, 150},
     {PAGE_RUNNER, "enemy kind 3, the runner", 360, 150}},
    {{PAGE_PLAYER, "the player", 6, 150},
     {PAGE_HUD, "the cross-hair and the life icon", 136, 150},
     {PAGE_GROUND, "the ground strip", 250, 0},
     {-1, nullptr, 0, 0}},
};

int FrameWidth(int offset) {
    return SpriteArena[offset] | SpriteArena[offset + 1] << 8;
}
int FrameHeight(int offset) {
    return SpriteArena[offset + 2] | SpriteArena[offset + 3] << 8;
}

// A page's heading, then each frame with its number and size below it.
void DrawPageRow(const PageRow& row) {
    int frames = PageFrameCount[row.page];
    DrawText(8, row.top, 0, LABEL, "page %d: %s, %d frame%s", row.page, row.what, frames,
             frames == 1 ? "" : "s");
    for (int frame = 0; frame < frames; ++frame) {
        int offset = FrameTable[row.page][frame];
        int x = (row.step == 0 ? 0 : 8) + row.step * frame;
        DrawSprite(x, row.top + 18, offset);
        DrawText(x, row.top + 20 + FrameHeight(offset), 0, LABEL, "frame %d %dx%d", frame,
                 FrameWidth(offset), FrameHeight(offset));
    }
}

// The strips as the game layers them, with an enemy of each kind and the player between them,
// and a row of life icons 5 columns apart as the HUD draws them.
void DrawLayered() {
    DrawText(8, 6, 0, LABEL, "as the game layers them: rear strip, figures, front strip");
    DrawText(8, 30, 0, LABEL, "19 life icons, 5 columns apart:");
    for (int i = 0; i < 19; ++i) {
        DrawSprite(272 + 5 * i, 32, FrameTable[PAGE_HUD][FRAME_LIFE_ICON]);
    }
    DrawSprite(-20, 364, FrameTable[PAGE_GROUND][0]);
    DrawSprite(620, 364, FrameTable[PAGE_GROUND][0]);
    const int kinds[] = {PAGE_RIFLEMAN, PAGE_HEAVY_GUNNER, PAGE_SPREAD_GUNNER, PAGE_RUNNER};
    for (int i = 0; i < 4; ++i) {
        DrawSprite(40 + 100 * i, 316 + 6 * (i % 2), FrameTable[kinds[i]][i % 2 == 0 ? 0 : 2]);
    }
    DrawSprite(520, 310, FrameTable[PAGE_PLAYER][0]);
    DrawSprite(0, 394, FrameTable[PAGE_GROUND][0]);
}

void DrawScreen(int screen) {
    ClearFrame(11);
    if (screen == SCREENS - 1) {
        DrawLayered();
        return;
    }
    for (const PageRow& row : Rows[screen]) {
        if (row.page >= 0) {
            DrawPageRow(row);
        }
    }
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
    LoadFonts();
    std::vector<unsigned char> sheet;
    std::array<unsigned char, 768> palette{};
    for (int screen = 0; screen < SCREENS; ++screen) {
        DrawScreen(screen);
        PresentFrame();
        const HeadlessFrame* shown = HeadlessLastFrame();
        if (shown == nullptr) {
            std::cerr << "contact_sheet: the headless display presented nothing\n";
            return 1;
        }
        sheet.insert(sheet.end(), shown->indices.begin(), shown->indices.end());
        palette = shown->palette;
    }
    bool written = HeadlessWritePng(argv[2], sheet.data(), 640, 480 * SCREENS, 640, palette.data());
    DisplayShutdown();
    if (!written) {
        std::cerr << "contact_sheet: " << argv[2] << " cannot be written\n";
        return 1;
    }
    return 0;
}
