// The data directory the build makes loads whole: every listed sprite file, the frames the
// game draws from each page, and the background picture behind them.
#include "images/image_store.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFilesTest, ImageListAndPictureLoadWithoutAFailureLine) {
    TempDirectory dir;
    CopyDataDirectoryHere();
    ClearImageStore();
    LoadImageList(Cp949("이미지.txt").c_str());
    int framesEnd = ArenaUsed;
    LoadPcx("back.pcx");
    // Pages 0, 3, 4 and 6 are the enemy kinds, 1 the player, 2 the cross-hair and the life
    // icon, 5 the ground strip.
    const int framesDrawn[7] = {4, 4, 2, 4, 4, 1, 4};
    for (int page = 0; page < 7; ++page) {
        EXPECT_GE(PageFrameCount[page], framesDrawn[page]) << "page " << page;
    }
    EXPECT_EQ(BackgroundOffset, framesEnd);
    EXPECT_EQ(ArenaUsed, framesEnd + PCX_PICTURE_SIZE);
    for (const std::string& line : ReadReportLines()) {
        EXPECT_EQ(line.find(Cp949("없습니다")), std::string::npos) << Utf8(line);
        EXPECT_EQ(line.find(Cp949("않")), std::string::npos) << Utf8(line);
        EXPECT_EQ(line.find(Cp949("끝나")), std::string::npos) << Utf8(line);
    }
    EXPECT_EQ(LastLine(ReadReportLines()), Cp949("back.pcx파일을 읽었습니다."));
}

} // namespace
