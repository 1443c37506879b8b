/*
 * Checks how LoadPcx decodes a 640 x 480 picture into the arena behind the frames and takes the
 * palette from the file's last 768 bytes. Tests assemble files from hand-written run codes or from
 * PcxEncode, load them, and compare the arena with the expected pixels. BackgroundOffset,
 * ArenaUsed and PcxPalette are globals that keep their values between loads, so tests with several
 * loads set the ones they depend on first.
 */
#include "images/image_store.h"
#include "report/report.h"
#include "tests/images/fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class PcxFileTest : public ::testing::Test {
protected:
    void SetUp() override { ClearImageStore(); }
    TempDirectory dir;
};

// Copies one whole picture out of the arena, so offset + PCX_PICTURE_SIZE must not pass the
// arena's end.
std::string Picture(int offset) {
    return std::string(reinterpret_cast<const char*>(SpriteArena) + offset, PCX_PICTURE_SIZE);
}

// Pixel data: the given bytes start row 0, which runs of 0 then complete; every later row
// is 640 pixels of 0.
std::string WithZeroRows(const std::string& start, int pixels) {
    std::string data = start;
    // Fills the row in runs of at most 63: after one pixel, 639 are left, which gives ten runs of
    // 63 and one of 9.
    for (int left = 640 - pixels; left > 0; left -= std::min(left, 63)) {
        data += char(192 + std::min(left, 63));
        data += char(0);
    }
    // The first encoded row is ten runs of 63 and one of 10. At two bytes a run that is 22 bytes.
    std::string zeroRow = PcxEncode(std::string(640 * 480, '\0')).substr(0, 22);
    for (int row = 1; row < 480; ++row) {
        data += zeroRow;
    }
    return data;
}

// Bytes up to 191 are pixels; from 192 on, the byte minus 192 is a count for the byte that
// follows. That next byte is taken as it is, so 193 200 gives one pixel of 200. A count of 0 still
// uses up its value, which leaves the 5 as the first pixel.
TEST_F(PcxFileTest, LiteralAndRunBytes) {
    struct {
        const char* name;
        std::string data;
        std::string pixels;
    } cases[] = {
        {"193 7: one pixel of 7", "\xC1\x07", "\x07"},
        {"255 7: 63 pixels of 7", "\xFF\x07", std::string(63, 7)},
        {"literal 191", "\xBF", "\xBF"},
        {"193 200: one pixel of 200", "\xC1\xC8", "\xC8"},
        {"192 9: an empty run eats its value", std::string("\xC0\x09\x05", 3), "\x05"},
        {"mixed", "\x01\xC3\xFE\x02", "\x01\xFE\xFE\xFE\x02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearImageStore();
        ArenaUsed = 0;
        WriteFileBytes("t.pcx",
                       PcxFileBytes(WithZeroRows(c.data, int(c.pixels.size())), TestPalette()));
        LoadPcx("t.pcx");
        std::string expected = c.pixels + std::string(PCX_PICTURE_SIZE - c.pixels.size(), '\0');
        EXPECT_EQ(Picture(0), expected);
    }
}

TEST_F(PcxFileTest, RunIsCutAtTheRowEnd) {
    std::string data;
    for (int i = 0; i < 10; ++i) {
        data += "\xFF\x01"; // 630 pixels of 1
    }
    // 0xD4 is 192 + 20. The 10 pixels beyond column 639 are dropped, not carried over, so the
    // literal 3 lands on the first pixel of row 1.
    data += "\xD4\x09";          // 20 pixels of 9 from column 630: only 10 fit
    data += "\x03";              // starts row 1
    data += WithZeroRows("", 0); // zeros: row 1's last run is cut after its 3
    WriteFileBytes("cut.pcx", PcxFileBytes(data, TestPalette()));
    LoadPcx("cut.pcx");
    std::string picture = Picture(0);
    EXPECT_EQ(picture.substr(0, 630), std::string(630, 1));
    EXPECT_EQ(picture.substr(630, 10), std::string(10, 9));
    EXPECT_EQ(picture[640], 3);
    EXPECT_EQ(picture.substr(641, 639), std::string(639, 0));
}

TEST_F(PcxFileTest, ShortFileDecodesPaletteThenTwoFiftyFive) {
    // Five pixels of data; the marker and the palette are read as pixels, the rest is 255.
    std::string palette(768, 1);
    WriteFileBytes("short.pcx", PcxFileBytes("\xC5\x04", palette));
    LoadPcx("short.pcx");
    std::string expected = std::string(5, 4) + char(12) + std::string(768, 1);
    expected += std::string(PCX_PICTURE_SIZE - expected.size(), char(255));
    EXPECT_EQ(Picture(0), expected);
    EXPECT_EQ(ArenaUsed, PCX_PICTURE_SIZE);
    std::vector<std::string> report = {
        Cp949("short.pcx파일이 그림 중간에 끝나 나머지를 255로 채웠습니다."),
        Cp949("short.pcx파일을 읽었습니다."),
    };
    EXPECT_EQ(ReadReportLines(), report);
}

TEST_F(PcxFileTest, PictureGoesBehindTheFramesAndThePaletteIsHandedOver) {
    ArenaUsed = 1234;
    // A marker on the last byte before the picture; with the zero expected just behind it, it
    // shows that the decoder stays inside its 307200 bytes.
    SpriteArena[1233] = 77;
    std::string pixels(PCX_PICTURE_SIZE, '\0');
    for (int i = 0; i < PCX_PICTURE_SIZE; ++i) {
        // Rows differ by 7 and the value steps up every 50 columns, so a shifted row or column
        // shows. Row 2, column 120 gives 14 + 2 = 16. From row 28 on values reach 196, which also
        // exercises single pixels that need a count byte.
        pixels[i] = char((i / 640 * 7 + i % 640 / 50) % 256);
    }
    WriteFileBytes("back.pcx", PcxFileBytes(PcxEncode(pixels), TestPalette()));
    LoadPcx("back.pcx");
    EXPECT_EQ(BackgroundOffset, 1234);
    EXPECT_EQ(ArenaUsed, 1234 + 307200);
    EXPECT_EQ(SpriteArena[1233], 77);
    EXPECT_EQ(Picture(1234), pixels);
    EXPECT_EQ(SpriteArena[1234 + 307200], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(PcxPalette), 768), TestPalette());
    EXPECT_EQ(ReadReportLines(), std::vector<std::string>{Cp949("back.pcx파일을 읽었습니다.")});
}

TEST_F(PcxFileTest, ArenaMustHoldTheWholePicture) {
    std::string pixels(PCX_PICTURE_SIZE, char(42));
    WriteFileBytes("back.pcx", PcxFileBytes(PcxEncode(pixels), TestPalette()));
    // Exactly enough room: the picture ends on the arena's last byte.
    ArenaUsed = ARENA_SIZE - PCX_PICTURE_SIZE;
    LoadPcx("back.pcx");
    EXPECT_EQ(ArenaUsed, ARENA_SIZE);
    EXPECT_EQ(SpriteArena[ARENA_SIZE - 1], 42);

    // One byte short: the palette is still taken, the picture is not stored.
    ClearImageStore();
    // The first load has already set the palette and BackgroundOffset. Both are reset so that the
    // checks below see what the second load does.
    std::memset(PcxPalette, 0, sizeof PcxPalette);
    StartReport();
    ArenaUsed = ARENA_SIZE - PCX_PICTURE_SIZE + 1;
    BackgroundOffset = 0;
    LoadPcx("back.pcx");
    EXPECT_EQ(ArenaUsed, ARENA_SIZE - PCX_PICTURE_SIZE + 1);
    EXPECT_EQ(BackgroundOffset, 0);
    // The last byte is still 0 and not 42, so no part of the refused picture was written there.
    EXPECT_EQ(SpriteArena[ARENA_SIZE - 1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(PcxPalette), 768), TestPalette());
    EXPECT_EQ(ReadReportLines(),
              std::vector<std::string>{Cp949(
                  "back.pcx파일의 그림은 남은 307199byte에 들어가지 않아 팔레트만 썼습니다.")});
}

TEST_F(PcxFileTest, MissingOrPalettelessFileChangesNothing) {
    struct {
        const char* name;
        int size; // -1: no file
        const char* line;
    } cases[] = {
        {"missing", -1, "p.pcx파일이 없습니다."},
        {"empty", 0, "p.pcx파일이 768byte보다 짧아 팔레트가 없으므로 읽지 않았습니다."},
        {"767 bytes", 767, "p.pcx파일이 768byte보다 짧아 팔레트가 없으므로 읽지 않았습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartReport();
        std::remove("p.pcx");
        if (c.size >= 0) {
            // If a file that is too short were used anyway, its filler 0x33 would show up in
            // PcxPalette or in the arena.
            WriteFileBytes("p.pcx", std::string(std::size_t(c.size), char(0x33)));
        }
        // A start other than 0 also catches a failed load that resets ArenaUsed.
        ArenaUsed = 10;
        LoadPcx("p.pcx");
        EXPECT_EQ(ArenaUsed, 10);
        EXPECT_EQ(PcxPalette[5], 0);
        EXPECT_EQ(SpriteArena[10], 0);
        EXPECT_EQ(ReadReportLines(), std::vector<std::string>{Cp949(c.line)});
    }
}

} // namespace
