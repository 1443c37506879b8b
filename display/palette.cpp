#include "display/display.h"
#include "report/report.h"

// Entries 0 and 255 stay zero: the display keeps its own black and white there. Without the
// display objects there is nothing to set, and the failed set-up has already been reported.
void ApplyPalette(const unsigned char* table) {
    if (DirectDrawObject == nullptr || PrimarySurface == nullptr || table == nullptr) {
        return;
    }
    PALETTEENTRY entries[256] = {};
    for (int i = 1; i <= 254; ++i) {
        entries[i].peRed = table[3 * i];
        entries[i].peGreen = table[3 * i + 1];
        entries[i].peBlue = table[3 * i + 2];
        entries[i].peFlags = 0;
    }
    LPDIRECTDRAWPALETTE palette = nullptr;
    if (DirectDrawObject->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr) < 0) {
        LogStatus(1, "256명도 팔래트 설정에 실패했습니다.");
        return;
    }
    if (PrimarySurface->SetPalette(palette) < 0) {
        LogStatus(1, "256명도 팔래트 설정에 실패했습니다.");
        return;
    }
    LogStatus(0, "256명도 팔래트 설정");
}
