// The data directory through the game's own loaders: the image list, every ANI page and the
// background picture load with their report lines, nothing refused, and the frames in the
// arena are those of the files.
#include "display/display.h"
#include "images/image_store.h"
#include "platform/headless.h"
#include "report/report.h"
#include "tests/data/data_expectations.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

class DataLoadingTest : public ::testing::Test {
protected:
    // A report that a played game left in the data directory is not this test's. ctest runs
    // each case in a process of its own; the arena's reset keeps a run of the whole program
    // honest too, since nothing in the game ever lowers the arena's use.
    DataLoadingTest() {
        CopyDataDirectoryHere();
        StartReport();
        ArenaUsed = 0;
    }
    TempDirectory dir;
};

Pixels ArenaFrame(int offset) {
    Pixels frame;
    std::uint32_t header;
    std::memcpy(&header, SpriteArena + offset, 4);
    frame.width = int(header & 0xFFFF);
    frame.height = int(header >> 16);
    const unsigned char* pixels = SpriteArena + offset + 4;
    frame.bytes.assign(pixels, pixels + std::size_t(frame.width) * std::size_t(frame.height));
    return frame;
}

// The report lines of loading every page, in list order, with the arena figures after each.
std::vector<std::string> ExpectedListLines() {
    std::vector<std::string> lines;
    int used = 0;
    for (const PageExpectation& page : ExpectedPages()) {
        for (const FrameSize& size : page.frames) {
            used += 4 + size.width * size.height;
        }
        lines.push_back(std::to_string(page.page) + " 페이지로 " +
                        std::to_string(page.frames.size()) + "프레임 " + page.file + "를 읽음");
        lines.push_back("\t1000000byte중 " + std::to_string(used) + "byte사용 " +
                        std::to_string(1000000 - used) + "byte남음");
    }
    lines.push_back("이미지 목록파일 이미지.txt로드");
    return lines;
}

std::vector<std::string> Utf8Report() {
    std::vector<std::string> lines;
    for (const std::string& line : ReadReportLines()) {
        lines.push_back(Utf8(line));
        std::cout << "  | " << lines.back() << "\n";
    }
    return lines;
}

TEST_F(DataLoadingTest, ImageListLoadsEveryPageWithItsFramesAsTheFilesHoldThem) {
    ClearImageStore();
    LoadImageList(Cp949("이미지.txt").c_str());
    EXPECT_EQ(Utf8Report(), ExpectedListLines());
    for (const PageExpectation& page : ExpectedPages()) {
        SCOPED_TRACE(page.file);
        ASSERT_EQ(PageFrameCount[page.page], page.frames.size());
        std::vector<Pixels> files = ReadAniFrames(ReadFileBytes(page.file));
        ASSERT_EQ(files.size(), page.frames.size());
        for (std::size_t f = 0; f < files.size(); ++f) {
            Pixels stored = ArenaFrame(FrameTable[page.page][f]);
            EXPECT_EQ(stored.width, page.frames[f].width) << "frame " << f;
            EXPECT_EQ(stored.height, page.frames[f].height) << "frame " << f;
            EXPECT_EQ(stored.bytes, files[f].bytes) << "frame " << f;
        }
    }
    std::cout << "arena: " << ArenaUsed << " of 1000000 bytes hold the sprites\n";
}

// The start-up of a whole run on the headless backend, as scripts/play starts the game.
TEST_F(DataLoadingTest, GameStartsOnTheDataDirectoryWithEveryFileLoadedAndThePaletteSet) {
    HeadlessKeyDown(VK_ESCAPE);
    HeadlessKeyUp(VK_ESCAPE);
    ASSERT_EQ(RunWinMain(), 0);
    std::vector<std::string> lines = Utf8Report();
    std::vector<std::string> expected = ExpectedListLines();
    auto list = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(list, lines.end()) << "the image list's lines, in order";
    for (const char* line : {"back.pcx파일을 읽었습니다.", "256명도 팔래트 설정"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("실패"), std::string::npos) << line;
        EXPECT_EQ(line.find("없습니다"), std::string::npos) << line;
    }

    // The picture lies behind the sprites, decoded as we wrote it, and its palette is shown.
    PcxPicture picture = ReadPcx(ReadFileBytes("back.pcx"));
    int sprites = 0;
    for (const PageExpectation& page : ExpectedPages()) {
        for (const FrameSize& size : page.frames) {
            sprites += 4 + size.width * size.height;
        }
    }
    EXPECT_EQ(BackgroundOffset, sprites);
    EXPECT_EQ(ArenaUsed, sprites + 640 * 480);
    ASSERT_EQ(picture.indices.size(), 640u * 480u);
    EXPECT_TRUE(
        std::equal(picture.indices.begin(), picture.indices.end(), SpriteArena + BackgroundOffset));
    const HeadlessFrame* shown = HeadlessLastFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown->palette.data()) + 3, 254 * 3),
              picture.palette.substr(3, 254 * 3))
        << "entries 1 to 254 of the picture's palette are shown";
    std::cout << "arena: " << ArenaUsed << " of 1000000 bytes in use with the picture\n";
}

} // namespace
