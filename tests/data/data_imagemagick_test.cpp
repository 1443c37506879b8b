// The background picture and the icon as an independent reader sees them.
#include "tests/data/data_expectations.h"
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The tests call ImageMagick through a shell, so SetUp skips when either is lacking. A skip in
// SetUp also keeps the test body from running.
class ImageMagickTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT(Shell);
        if (!HaveImageMagick()) {
            GTEST_SKIP() << "ImageMagick (identify and convert) is not installed; "
                            "scripts/deps installs it";
        }
    }
    std::string data = DataDirectory();
};

TEST_F(ImageMagickTest, BackgroundPictureRoundTripsToTheIndicesWeWrote) {
    std::string described = CommandOutput("identify '" + data + "/back.pcx'");
    EXPECT_NE(described.find(" PCX 640x480 "), std::string::npos) << described;
    EXPECT_NE(described.find(" 256c "), std::string::npos) << described;

    PcxPicture ours = ReadPcx(ReadFileBytes(data + "/back.pcx"));
    ASSERT_EQ(ours.indices.size(), 640u * 480u);
    // Every entry has its own colour, so the colours ImageMagick decodes name the indices.
    std::map<std::string, int> entryOf;
    for (int entry = 0; entry < 256; ++entry) {
        // emplace keeps the first entry for a repeated colour, so two entries of one colour would
        // leave the map short of 256 and fail the assertion below instead of giving wrong indices.
        entryOf.emplace(ours.palette.substr(std::size_t(entry) * 3, 3), entry);
    }
    ASSERT_EQ(entryOf.size(), 256u);
    std::string rgb = CommandOutput("convert '" + data + "/back.pcx' -depth 8 rgb:-");
    // Three bytes a pixel must be there before the loop cuts them out: the last pixel, 307199,
    // takes bytes 921597 to 921599.
    ASSERT_EQ(rgb.size(), 640u * 480u * 3);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < ours.indices.size(); ++i) {
        auto found = entryOf.find(rgb.substr(i * 3, 3));
        // A colour that is not in the palette counts as a difference too, and is tested first so
        // that the end iterator is not dereferenced.
        differing += found == entryOf.end() || found->second != ours.indices[i];
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(ImageMagickTest, IconReadsAsTwoImagesOfSixteenAndThirtyTwoPixels) {
    std::string described = CommandOutput("identify '" + data + "/pravlen.ico'");
    EXPECT_NE(described.find(" ICO 16x16 "), std::string::npos) << described;
    EXPECT_NE(described.find(" ICO 32x32 "), std::string::npos) << described;
    // The corners are transparent and the middle is not.
    std::string alpha =
        CommandOutput("convert '" + data + "/pravlen.ico[1]' -alpha extract -depth 8 gray:-");
    // The [1] picks the second image, the 32 x 32 one, at one alpha byte a pixel. The middle pixel
    // (16, 16) is therefore byte 16 * 32 + 16 = 528.
    ASSERT_EQ(alpha.size(), 32u * 32u);
    EXPECT_EQ(static_cast<unsigned char>(alpha[0]), 0);
    EXPECT_EQ(static_cast<unsigned char>(alpha[16 * 32 + 16]), 255);
}

} // namespace
