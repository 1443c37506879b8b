/*
 * Checks how LoadAniFile turns an ANI file into frames in the shared sprite arena, and how it
 * reports files it can take only in part or not at all. A typical test builds a file with the
 * fixture helpers, loads it into a page, then compares PageFrameCount, FrameTable, ArenaUsed, the
 * arena bytes and the report lines. All of these are globals, so tests that loop over cases start
 * the report again for each one and, where frames get stored, clear the store as well. A stored
 * frame takes 4 header bytes plus one byte per pixel, which is where the expected offsets come
 * from.
 */
#include "images/image_store.h"
#include "report/report.h"
#include "tests/images/fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

class AniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ClearImageStore(); }
    TempDirectory dir;
};

// Shows that a load wrote nothing from offset to the end of the arena. An offset of ARENA_SIZE
// gives an empty range and therefore true.
bool ArenaZeroFrom(int offset) {
    return std::all_of(SpriteArena + offset, SpriteArena + ARENA_SIZE,
                       [](unsigned char b) { return b == 0; });
}

TEST_F(AniFileTest, FourFramesIntoPageThree) {
    std::vector<AniFrame> frames;
    for (int i = 0; i < 4; ++i) {
        // A different value in each frame makes a mixed-up offset visible.
        frames.push_back(SolidFrame(10, 10, static_cast<unsigned char>(20 + i)));
    }
    // One pixel of 255 in frame 2 checks that a byte above 127 survives the trip through char.
    frames[2].pixels[57] = char(255);
    WriteFileBytes("f.ani", AniFileBytes(frames));
    LoadAniFile(3, "f.ani");
    std::vector<std::string> expected = {
        Cp949("3 페이지로 4프레임 f.ani를 읽음"),
        Cp949("\t1000000byte중 416byte사용 999584byte남음"),
    };
    EXPECT_EQ(ReadReportLines(), expected);
    EXPECT_EQ(ArenaUsed, 416);
    EXPECT_EQ(PageFrameCount[3], 4);
    for (int i = 0; i < 4; ++i) {
        int o = FrameTable[3][i];
        // Each frame takes 4 + 10 * 10 = 104 bytes, so the offsets are 0, 104, 208 and 312, and
        // the fourth frame ends at 416.
        EXPECT_EQ(o, 104 * i);
        // Header word: width in the low half, height in the high half, little-endian.
        EXPECT_EQ(SpriteArena[o], 10);
        EXPECT_EQ(SpriteArena[o + 1], 0);
        EXPECT_EQ(SpriteArena[o + 2], 10);
        EXPECT_EQ(SpriteArena[o + 3], 0);
        EXPECT_EQ(SpriteArena[o + 4], 20 + i);
        // The last pixel of the frame: 4 header bytes and 100 pixels end at o + 103.
        EXPECT_EQ(SpriteArena[o + 103], 20 + i);
    }
    EXPECT_EQ(SpriteArena[208 + 4 + 57], 255);
    EXPECT_TRUE(ArenaZeroFrom(416));
}

TEST_F(AniFileTest, NoFramesForACountOfZeroOrBelow) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and the
    // list needs elements of one type.
    for (int count : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(count);
        StartReport();
        // The file does hold a 2 x 2 frame, so a loader that went by the data instead of the count
        // would use 8 bytes and fail the checks below.
        WriteFileBytes("n.ani", AniFileBytes(count, {SolidFrame(2, 2, 1)}));
        LoadAniFile(0, "n.ani");
        EXPECT_EQ(ArenaUsed, 0);
        EXPECT_EQ(PageFrameCount[0], 0);
        std::vector<std::string> expected = {
            Cp949(std::to_string(0) + " 페이지로 " + std::to_string(count) + "프레임 n.ani를 읽음"),
            Cp949("\t1000000byte중 0byte사용 1000000byte남음"),
        };
        EXPECT_EQ(ReadReportLines(), expected);
    }
}

TEST_F(AniFileTest, EmptyFramesTakeTheirHeader) {
    // Only the low 16 bits of each size field count.
    WriteFileBytes("z.ani", AniFileBytes({SolidFrame(0, 5, 0),
                                          {0x70000, 0x30000 + 0, ""},
                                          SolidFrame(3, 0, 0),
                                          SolidFrame(1, 1, 6)}));
    // Three frames without pixels take 4 bytes each, at 0, 4 and 8. The 1 x 1 frame follows at 12
    // with 5 bytes, which makes 17. The second frame's fields 0x70000 and 0x30000 both have low
    // halves of 0.
    LoadAniFile(1, "z.ani");
    EXPECT_EQ(PageFrameCount[1], 4);
    EXPECT_EQ(FrameTable[1][0], 0);
    EXPECT_EQ(FrameTable[1][1], 4);
    EXPECT_EQ(FrameTable[1][2], 8);
    EXPECT_EQ(FrameTable[1][3], 12);
    EXPECT_EQ(ArenaUsed, 17);
    EXPECT_EQ(SpriteArena[2], 5);
    EXPECT_EQ(SpriteArena[8], 3);
    EXPECT_EQ(SpriteArena[16], 6);
}

TEST_F(AniFileTest, CapacityTestIsStrict) {
    // A frame whose last byte would be the arena's last byte is not stored; one byte less is.
    struct {
        int arenaUsed;
        bool stored;
    } cases[] = {{ARENA_SIZE - 104, false}, {ARENA_SIZE - 105, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.arenaUsed);
        ClearImageStore();
        StartReport();
        // Setting ArenaUsed by hand puts the next frame near the end without filling the arena
        // first. With 104 bytes left the 104-byte frame is refused; with 105 left it is stored and
        // one byte stays free.
        ArenaUsed = c.arenaUsed;
        WriteFileBytes("big.ani", AniFileBytes({SolidFrame(10, 10, 7), SolidFrame(1, 1, 8)}));
        LoadAniFile(4, "big.ani");
        // A refused frame still counts and keeps its number, so the frames behind it do not shift.
        // Its table entry is the offset where it would have gone, which the next stored frame then
        // shares.
        EXPECT_EQ(PageFrameCount[4], 2);
        EXPECT_EQ(FrameTable[4][0], c.arenaUsed);
        EXPECT_EQ(SpriteArena[c.arenaUsed], c.stored ? 10 : 1);
        // The refused frame's pixels are stepped over; the small frame behind it still fits
        // and is read from its own size.
        int second = c.stored ? c.arenaUsed + 104 : c.arenaUsed;
        EXPECT_EQ(FrameTable[4][1], c.stored ? second : c.arenaUsed);
        // When the big frame is stored, the 5-byte frame behind it finds one byte left and is
        // refused in turn. When the big one is refused, the small one takes its place and adds 5.
        EXPECT_EQ(ArenaUsed, c.stored ? c.arenaUsed + 104 : c.arenaUsed + 5);
        if (!c.stored) {
            EXPECT_EQ(SpriteArena[c.arenaUsed + 4], 8);
            std::vector<std::string> report = ReadReportLines();
            ASSERT_EQ(report.size(), 3u);
            EXPECT_EQ(report[0],
                      Cp949("이미지 파일 big.ani 의 0번 프레임(10 x 10)은 남은 104byte에 "
                            "들어가지 않아 건너뜁니다."));
        }
    }
}

TEST_F(AniFileTest, UnreadableFilesLeaveThePageAlone) {
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"empty", ""},
        {"short", "Quellbrand"},
        {"no NUL after the signature", "Quellbrand ANI FILE VER 2.0X" + Int32Bytes(1)},
        {"other version", std::string("Quellbrand ANI FILE VER 1.0\0", 28) + Int32Bytes(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartReport();
        std::remove("x.ani");
        if (std::string(c.name) != "missing") {
            WriteFileBytes("x.ani", c.bytes);
        }
        LoadAniFile(2, "x.ani");
        EXPECT_EQ(PageFrameCount[2], 0);
        EXPECT_EQ(ArenaUsed, 0);
        // An empty or short file exists, so it gets the signature message; the absent file alone
        // is reported as missing. In each case that single line is the whole report.
        std::string line = std::string(c.name) == "missing"
                               ? "이미지 파일 x.ani 가 없습니다."
                               : "이미지 파일 x.ani 의 서명이 ANI 파일 서명과 맞지 않습니다.";
        EXPECT_EQ(ReadReportLines(), std::vector<std::string>{Cp949(line)});
    }
}

TEST_F(AniFileTest, FileEndingEarlyKeepsTheWholeFramesBeforeIt) {
    // The layout is 28 signature bytes and 4 count bytes, then 8 + 4 bytes for frame 0 and 8 + 9
    // for frame 1. The lengths below cut inside the count, inside frame 0's size fields, and after
    // 5 of frame 1's 9 pixels.
    std::string whole = AniFileBytes({SolidFrame(2, 2, 5), SolidFrame(3, 3, 6)});
    struct {
        std::size_t length;
        int frames;
        const char* line;
    } cases[] = {
        {30, 0, "이미지 파일 t.ani 가 프레임 수 앞에서 끝납니다."},
        {32 + 6, 0, "이미지 파일 t.ani 가 0번 프레임 앞에서 끝나 거기까지만 읽었습니다."},
        {32 + 12 + 8 + 5, 1,
         "이미지 파일 t.ani 가 1번 프레임 중간에서 끝나 거기까지만 읽었습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ClearImageStore();
        ArenaUsed = 0;
        StartReport();
        WriteFileBytes("t.ani", whole.substr(0, c.length));
        LoadAniFile(0, "t.ani");
        EXPECT_EQ(PageFrameCount[0], c.frames);
        EXPECT_EQ(ArenaUsed, c.frames * 8);
        // The pixels of the frame that was cut short must not be left behind in the arena.
        EXPECT_TRUE(ArenaZeroFrom(ArenaUsed));
        std::vector<std::string> report = ReadReportLines();
        ASSERT_EQ(report.size(), 3u);
        EXPECT_EQ(report[0], Cp949(c.line));
    }
}

TEST_F(AniFileTest, NegativeSizeStopsTheFile) {
    WriteFileBytes("neg.ani",
                   AniFileBytes({SolidFrame(1, 1, 1), {0xFFFF, 2, "ab"}, SolidFrame(1, 1, 2)}));
    LoadAniFile(0, "neg.ani");
    EXPECT_EQ(PageFrameCount[0], 1);
    EXPECT_EQ(ArenaUsed, 5);
    std::vector<std::string> report = ReadReportLines();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(
        report[0],
        Cp949("이미지 파일 neg.ani 의 1번 프레임 크기 -1 x 2 가 잘못되어 거기까지만 읽었습니다."));
}

TEST_F(AniFileTest, PagesOutsideTheTableAreRefused) {
    WriteFileBytes("p.ani", AniFileBytes({SolidFrame(1, 1, 1)}));
    // -1 and 100 lie just outside the range on either side, and the largest int would expose an
    // index calculation made before the test.
    for (int page : {-1, 100, 2147483647}) {
        SCOPED_TRACE(page);
        StartReport();
        LoadAniFile(page, "p.ani");
        EXPECT_EQ(ArenaUsed, 0);
        EXPECT_EQ(ReadReportLines(), std::vector<std::string>{Cp949(
                                         "이미지 파일 p.ani 의 페이지 " + std::to_string(page) +
                                         " 는 0에서 99 사이가 아니어서 읽지 않습니다.")});
    }
    // The refused loads must not have counted a frame in a valid page either.
    for (int page = 0; page < 100; ++page) {
        EXPECT_EQ(PageFrameCount[page], 0);
    }
}

TEST_F(AniFileTest, APageHoldsAHundredFrames) {
    WriteFileBytes("many.ani", AniFileBytes(std::vector<AniFrame>(101, SolidFrame(1, 1, 3))));
    LoadAniFile(9, "many.ani");
    EXPECT_EQ(PageFrameCount[9], 100);
    // 100 frames of 5 bytes fill 500, the last of them at 495. The 101st must not spill into the
    // first entry of page 10.
    EXPECT_EQ(ArenaUsed, 500);
    EXPECT_EQ(FrameTable[9][99], 495);
    EXPECT_EQ(FrameTable[10][0], 0);
    // A second load finds the page full, so it is refused from frame 0 and changes nothing. Each
    // load writes three lines, which puts its refusal at index 3. The line at index 4 still gives
    // the file's own count of 101, not the number stored.
    LoadAniFile(9, "many.ani");
    EXPECT_EQ(PageFrameCount[9], 100);
    EXPECT_EQ(ArenaUsed, 500);
    std::vector<std::string> report = ReadReportLines();
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(
        report[0],
        Cp949("9 페이지에 프레임이 100개를 넘어 many.ani 의 100번 프레임부터는 읽지 않습니다."));
    EXPECT_EQ(
        report[3],
        Cp949("9 페이지에 프레임이 100개를 넘어 many.ani 의 0번 프레임부터는 읽지 않습니다."));
    EXPECT_EQ(report[4], Cp949("9 페이지로 101프레임 many.ani를 읽음"));
}

} // namespace
