/*
 * Holds the two fonts in global stores, fills them from hangul.fnt and english.fnt, and copies or
 * merges glyph rows for drawing. A font file that cannot be opened is logged and leaves its store
 * as it was, so the other font still loads and the program goes on.
 */
#include "platform/files.h"
#include "report/report.h"
#include "text/font.h"

#include <cstdio>
#include <cstring>

HangulFontStores HangulFont;
unsigned char EnglishFont[128][16];
unsigned char GlyphBuffer[32];

namespace {

// A short file fills the leading part of the stores; the rest stays blank.
void LoadHangulFont() {
    std::FILE* file = nullptr;
    FileOpenResult opened = PlatformOpenForReading("hangul.fnt", &file);
    if (opened == FILE_UNOPENABLE) {
        LogCannotOpen("hangul.fnt");
        return;
    }
    if (opened != FILE_OPENED) {
        LogStatus(1, opened == FILE_MISSING ? "hangul.fnt파일이 없습니다."
                                            : "hangul.fnt는 파일이 아닙니다.");
        return;
    }
    // The file has no header: 5120 bytes of initials, 2816 of medials and 3584 of finals follow
    // one another, so the order of the reads is the file format. A 6000-byte file would fill the
    // initials and the first 880 bytes of the medials.
    std::fread(HangulFont.initials, 1, sizeof HangulFont.initials, file);
    std::fread(HangulFont.medials, 1, sizeof HangulFont.medials, file);
    std::fread(HangulFont.finals, 1, sizeof HangulFont.finals, file);
    std::fclose(file);
    LogStatus(0, "hangul.fnt파일 로드");
}

void LoadEnglishFont() {
    std::FILE* file = nullptr;
    FileOpenResult opened = PlatformOpenForReading("english.fnt", &file);
    if (opened == FILE_UNOPENABLE) {
        LogCannotOpen("english.fnt");
        return;
    }
    if (opened != FILE_OPENED) {
        LogStatus(1, opened == FILE_MISSING ? "english.fnt파일이 없습니다."
                                            : "english.fnt는 파일이 아닙니다.");
        return;
    }
    std::fread(EnglishFont, 1, sizeof EnglishFont, file);
    std::fclose(file);
    LogStatus(0, "english.fnt파일 로드");
}

} // namespace

void LoadFonts() {
    LoadHangulFont();
    LoadEnglishFont();
}

void EnglishGlyph(const unsigned char* character) {
    // The mask keeps the index within the 128 glyphs: byte 0xC1 would give glyph 0x41.
    const unsigned char* glyph = EnglishFont[*character & 0x7F];
    for (int i = 0; i < 16; ++i) {
        // Bytes 16-31 keep what an earlier 16 x 16 glyph left there.
        GlyphBuffer[i] = glyph[i];
    }
}

void OrGlyphRows(unsigned char* destination, const unsigned char* source, int count) {
    for (int i = 0; i < count; ++i) {
        // Merging keeps the ink already there, so letter shapes can be laid over one another.
        destination[i] |= source[i];
    }
}

void FontReset() {
    std::memset(&HangulFont, 0, sizeof HangulFont);
    std::memset(EnglishFont, 0, sizeof EnglishFont);
    std::memset(GlyphBuffer, 0, sizeof GlyphBuffer);
}
