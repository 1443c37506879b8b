/*
 * Checks how LoadImageList reads a list of page numbers and ANI file names, and loads each named
 * file into its page. The fixture puts two small files in a temporary directory; each test then
 * writes a list beside them, loads it, and compares the frame counts, ArenaUsed and the report.
 * Page number and file name carry over from line to line, so many expected values depend on the
 * lines before. The last test drives the line reader directly, without the loader.
 */
#include "images/image_store.h"
#include "report/report.h"
#include "tests/images/fixtures.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearImageStore();
        // a.ani: 2 frames of 2 x 2 (16 arena bytes); b.ani: 1 frame of 3 x 1 (7 bytes).
        WriteFileBytes("a.ani", AniFileBytes({SolidFrame(2, 2, 1), SolidFrame(2, 2, 2)}));
        WriteFileBytes("b.ani", AniFileBytes({SolidFrame(3, 1, 3)}));
    }
    TempDirectory dir;
};

// One list and the state it should leave. Pages not named in pageCounts are expected to be empty.
struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::pair<int, int>> pageCounts; // pages with frames, and their counts
    int arenaUsed;
};

// A line counts only when CR LF ends it, and a field it does not give keeps its value from the
// line above. The number is read first, so a line with just a name changes neither field: "5
// a.ani" followed by "b.ani" loads a.ani into page 5 twice, for 4 frames and 32 bytes. With an
// empty line between the two entries the sum is 16 + 16 + 7 = 39.
TEST_F(ImageListTest, LinesFollowTheCrLfAndCarryOverRules) {
    const ListCase cases[] = {
        {"two entries", "0 a.ani\r\n1 b.ani\r\n", {{0, 2}, {1, 1}}, 23},
        {"last line without CR LF", "0 a.ani\r\n1 b.ani", {{0, 2}}, 16},
        {"last line ending in a bare CR", "0 a.ani\r\n1 b.ani\r", {{0, 2}}, 16},
        {"empty line reloads the line above", "0 a.ani\r\n\r\n1 b.ani\r\n", {{0, 4}, {1, 1}}, 39},
        {"list ending in an empty line", "0 a.ani\r\n1 b.ani\r\n\r\n", {{0, 2}, {1, 2}}, 30},
        {"number alone: the file above into a new page", "0 a.ani\r\n4\r\n", {{0, 2}, {4, 2}}, 32},
        {"name without a number keeps both fields", "5 a.ani\r\nb.ani\r\n", {{5, 4}}, 32},
        {"two files into one page", "2 a.ani\r\n2 b.ani\r\n", {{2, 3}}, 23},
        {"any white space between the fields", "3 \t  b.ani \r\n", {{3, 1}}, 7},
        {"LF-only line ends are one unused line", "0 a.ani\n1 b.ani\n", {}, 0},
        {"empty list", "", {}, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearImageStore();
        ArenaUsed = 0;
        WriteFileBytes("list.txt", c.list);
        LoadImageList("list.txt");
        // The zeros matter: the loop below also checks that no frame went to a page the case does
        // not list.
        int expected[100] = {};
        for (auto [page, count] : c.pageCounts) {
            expected[page] = count;
        }
        for (int page = 0; page < 100; ++page) {
            EXPECT_EQ(PageFrameCount[page], expected[page]) << "page " << page;
        }
        EXPECT_EQ(ArenaUsed, c.arenaUsed);
        std::vector<std::string> report = ReadReportLines();
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back(), Cp949("이미지 목록파일 list.txt로드"));
        // Starts the report again, so the closing line checked in the next case cannot be left
        // over from this one.
        StartReport();
    }
}

TEST_F(ImageListTest, SecondFileInAPageNumbersOn) {
    WriteFileBytes("list.txt", "2 a.ani\r\n2 b.ani\r\n");
    LoadImageList("list.txt");
    // a.ani's two frames of 8 bytes lie at 0 and 8, so b.ani's frame becomes number 2 of the page
    // at offset 16.
    EXPECT_EQ(FrameTable[2][0], 0);
    EXPECT_EQ(FrameTable[2][1], 8);
    EXPECT_EQ(FrameTable[2][2], 16);
    EXPECT_EQ(SpriteArena[16], 3); // b's header word: width 3, height 1
    EXPECT_EQ(SpriteArena[18], 1);
    EXPECT_EQ(SpriteArena[20], 3); // and its first pixel
    EXPECT_EQ(FrameTable[2][3], 0);
    EXPECT_EQ(FrameTable[0][0], 0);
}

TEST_F(ImageListTest, ReportHasOneLinePerFileThenTheListLine) {
    // The files are created under the plain names, while the list entry and the argument carry
    // them as CP949 bytes, so the loader has to find a file from its CP949 name.
    WriteFileBytes("이미지.txt", "0 a.ani\r\n1 " + Cp949("적.ani") + "\r\n");
    WriteFileBytes("적.ani", AniFileBytes({SolidFrame(1, 1, 9)}));
    LoadImageList(Cp949("이미지.txt").c_str());
    std::vector<std::string> expected = {
        Cp949("0 페이지로 2프레임 a.ani를 읽음"),
        Cp949("\t1000000byte중 16byte사용 999984byte남음"),
        Cp949("1 페이지로 1프레임 적.ani를 읽음"),
        Cp949("\t1000000byte중 21byte사용 999979byte남음"),
        Cp949("이미지 목록파일 이미지.txt로드"),
    };
    EXPECT_EQ(ReadReportLines(), expected);
}

TEST_F(ImageListTest, MissingListGivesOneFailureLine) {
    LoadImageList("missing.txt");
    // The closing line is absent here, because it is written only after a list that could be
    // opened.
    EXPECT_EQ(ReadReportLines(),
              std::vector<std::string>{Cp949("이미지 목록파일 missing.txt가 없습니다.")});
    EXPECT_EQ(ArenaUsed, 0);
}

TEST_F(ImageListTest, DirectoriesInPlaceOfFilesLoadNothing) {
    // On Linux, fopen can open a directory for reading and only the read itself fails, so a
    // directory needs a message of its own. In place of the list it ends the load; as an entry it
    // costs one line and the list still finishes.
    ASSERT_TRUE(std::filesystem::create_directory("listdir"));
    ASSERT_TRUE(std::filesystem::create_directory("dir.ani"));
    LoadImageList("listdir");
    WriteFileBytes("list.txt", "0 dir.ani\r\n");
    LoadImageList("list.txt");
    EXPECT_EQ(ArenaUsed, 0);
    std::vector<std::string> expected = {
        Cp949("이미지 목록파일 listdir는 파일이 아닙니다."),
        Cp949("이미지 파일 dir.ani 는 파일이 아닙니다."),
        Cp949("이미지 목록파일 list.txt로드"),
    };
    EXPECT_EQ(ReadReportLines(), expected);
}

TEST_F(ImageListTest, OverlongLineIsSkippedWithALine) {
    // 98 characters before the CR still fit; 99 do not.
    std::string fits = "1 " + std::string(92, 'x') + ".ani";
    // 2 + 93 + 4 = 99 characters, one too many: 98 characters, the CR and a closing NUL fill a
    // buffer of 100.
    std::string tooLong = "2 " + std::string(93, 'y') + ".ani";
    ASSERT_EQ(fits.size(), 98u);
    WriteFileBytes(std::string(92, 'x') + ".ani", AniFileBytes({SolidFrame(1, 1, 4)}));
    WriteFileBytes("list.txt", "0 a.ani\r\n" + tooLong + "\r\n\r\n" + fits + "\r\n");
    LoadImageList("list.txt");
    // The skipped line changes neither the page nor the name: the empty line after it
    // loads a.ani into page 0 again.
    EXPECT_EQ(PageFrameCount[0], 4);
    EXPECT_EQ(PageFrameCount[1], 1);
    EXPECT_EQ(PageFrameCount[2], 0);
    std::vector<std::string> report = ReadReportLines();
    // Two lines for a.ani, one for the skipped line, two for a.ani again, two for the long name
    // that fits, and the closing line make 8.
    ASSERT_EQ(report.size(), 8u);
    EXPECT_EQ(report[2],
              Cp949("이미지 목록파일 list.txt의 2번째 줄이 98글자보다 길어 건너뜁니다."));
}

TEST_F(ImageListTest, LinesBeforeAnyFileNameLoadNothing) {
    // The empty line has nothing above it to repeat, and "7" names a page but no file. Both are
    // reported by line number, counted from 1, and the load goes on to b.ani.
    WriteFileBytes("list.txt", "\r\n7\r\n0 b.ani\r\n");
    LoadImageList("list.txt");
    EXPECT_EQ(PageFrameCount[0], 1);
    EXPECT_EQ(PageFrameCount[7], 0);
    std::vector<std::string> expected = {
        Cp949("이미지 목록파일 list.txt의 1번째 줄에 이미지 파일 이름이 없습니다."),
        Cp949("이미지 목록파일 list.txt의 2번째 줄에 이미지 파일 이름이 없습니다."),
        Cp949("0 페이지로 1프레임 b.ani를 읽음"),
        Cp949("\t1000000byte중 7byte사용 999993byte남음"),
        Cp949("이미지 목록파일 list.txt로드"),
    };
    EXPECT_EQ(ReadReportLines(), expected);
}

// A list larger than any real one is cut, by its bytes or by its lines, with a line saying
// so; what lies beyond is not read, and the report stays small however long the list.
TEST_F(ImageListTest, OversizedListsAreCutWithALine) {
    std::string overlong(200, 'x');
    std::string manyBytes = "0 a.ani\r\n";
    // Each overlong line takes 202 bytes, so 1 MB is passed after about 5,190 lines, well before
    // the limit of 10,000 lines could cut the list instead.
    while (manyBytes.size() <= std::size_t(MAX_LIST_BYTES)) {
        manyBytes += overlong + "\r\n";
    }
    std::string manyLines = "0 a.ani\r\n";
    for (int i = 0; i < 100000; ++i) {
        // The named file does not exist, so each line that is read costs a failure line in the
        // report. That makes this the case where the report would grow with the list.
        manyLines += "3 none.ani\r\n";
    }
    struct Case {
        const char* name;
        std::string list;
        const char* cutLine;
    };
    const Case cases[] = {
        {"more than 1 MB", manyBytes,
         "이미지 목록파일 list.txt가 1048576byte보다 커서 앞의 1048576byte만 읽습니다."},
        {"100,000 lines", manyLines,
         "이미지 목록파일 list.txt의 10001번째 줄부터는 읽지 않습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearImageStore();
        ArenaUsed = 0;
        StartReport();
        // The b.ani entry lies behind the cut in both cases, so a frame in page 1 would show that
        // reading went on too far.
        WriteFileBytes("list.txt", c.list + "1 b.ani\r\n");
        LoadImageList("list.txt");
        EXPECT_EQ(PageFrameCount[0], 2);
        EXPECT_EQ(PageFrameCount[1], 0) << "nothing beyond the cut is loaded";
        std::vector<std::string> report = ReadReportLines();
        // The cut line is searched for and not expected at a fixed place, since other failure
        // lines surround it. The list of 100,000 lines, at 12 bytes each, is also longer than 1
        // MB.
        EXPECT_NE(std::find(report.begin(), report.end(), Cp949(c.cutLine)), report.end());
        EXPECT_EQ(report.back(), Cp949("이미지 목록파일 list.txt로드"));
        EXPECT_LT(ReadReport().size(), 1u << 20);
    }
}

TEST_F(ImageListTest, ReadTextLineKeepsTheCrAndTellsTheEnd) {
    WriteFileBytes("lines.txt", std::string("ab\r\n\r\ncd", 8));
    std::FILE* file = std::fopen("lines.txt", "rb");
    ASSERT_NE(file, nullptr);
    TextReader reader;
    // Starts as true so that the check below proves StartTextReader set it.
    bool cut = true;
    ASSERT_TRUE(StartTextReader(reader, file, MAX_LIST_BYTES, &cut));
    EXPECT_FALSE(cut);
    char buffer[100];
    EXPECT_FALSE(ReadTextLine(reader, buffer));
    EXPECT_STREQ(buffer, "ab\r");
    EXPECT_FALSE(ReadTextLine(reader, buffer));
    EXPECT_STREQ(buffer, "\r");
    // "cd" has no line end, so this call already returns true; that is how a last line without CR
    // LF gets left out of a list.
    EXPECT_TRUE(ReadTextLine(reader, buffer));
    // At the very end one more call reads the end-of-file value and reports the end.
    EXPECT_TRUE(ReadTextLine(reader, buffer));
    // The end-of-file value -1, stored as a char, reads back as 255.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 255);
    std::fclose(file);
}

} // namespace
