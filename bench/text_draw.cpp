// The help line as the game draws it every frame (36 single-byte characters through DrawText,
// formatting and style steps included), and a line of 18 Korean characters, against a plain
// loop that copies the same glyphs' ink into the frame with the same per-pixel clipping.
#include "display/display.h"
#include "tests/support/test_screen.h"
#include "text/font.h"
#include "text/text.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

const char HelpLine[] = "Esc push == Exit Mouse Click == Fire";
// 18 syllables in Johab code: 간 (initial ㄱ, medial ㅏ, final ㄴ) repeated.
const char KoreanLine[] = "\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88"
                          "\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65\x88\x65"
                          "\x88\x65";

void FillFonts() {
    unsigned char* stores = reinterpret_cast<unsigned char*>(&HangulFont);
    for (std::size_t i = 0; i < sizeof HangulFont; ++i) {
        stores[i] = static_cast<unsigned char>(i * 37 % 251);
    }
    for (int c = 0; c < 128; ++c) {
        for (int r = 0; r < 16; ++r) {
            EnglishFont[c][r] = static_cast<unsigned char>(c * 13 + r * 7);
        }
    }
}

void BM_DrawTextHelpLine(benchmark::State& state) {
    FillFonts();
    TestScreen screen;
    for (auto _ : state) {
        DrawText(180, 460, 0, 24, "%s", HelpLine);
        benchmark::DoNotOptimize(BackBits[RowOffset[460] + 180]);
    }
    state.SetItemsProcessed(state.iterations() * 36);
}

void BM_DrawTextKoreanOutlined(benchmark::State& state) {
    FillFonts();
    TestScreen screen;
    for (auto _ : state) {
        DrawText(20, 200, STYLE_OUTLINE | STYLE_GRADIENT, 24, "%s", KoreanLine);
        benchmark::DoNotOptimize(BackBits[RowOffset[200] + 20]);
    }
    state.SetItemsProcessed(state.iterations() * 18);
}

// The reference: the help line's glyphs fetched straight from the font and drawn pixel by
// pixel with the screen test, in one function.
void BM_PlainGlyphLoop(benchmark::State& state) {
    FillFonts();
    TestScreen screen;
    const int length = static_cast<int>(std::strlen(HelpLine));
    for (auto _ : state) {
        unsigned char* bits = BackBits;
        for (int k = 0; k < length; ++k) {
            const unsigned char* glyph = EnglishFont[HelpLine[k] & 0x7F];
            int x = 180 + 8 * k;
            for (int r = 0; r < 16; ++r) {
                int y = 460 + r;
                for (int c = 0; c < 8; ++c) {
                    if ((glyph[r] & (0x80 >> c)) && x + c >= 0 && x + c < 640 && y >= 0 &&
                        y < 480) {
                        bits[RowOffset[y] + x + c] = 24;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(BackBits[RowOffset[460] + 180]);
    }
    state.SetItemsProcessed(state.iterations() * 36);
}

} // namespace

BENCHMARK(BM_PlainGlyphLoop);
BENCHMARK(BM_DrawTextHelpLine);
BENCHMARK(BM_DrawTextKoreanOutlined);
BENCHMARK_MAIN();
