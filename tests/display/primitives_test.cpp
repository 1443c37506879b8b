/*
 * Checks PutPixel and ClearFrame against a TestScreen, which stands in for the back buffer and
 * reports changed pixels and touched padding. Several pitches are used because rows may be longer
 * than the 640 visible pixels.
 */
#include "display/display.h"
#include "tests/support/test_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(Primitives, PutPixelWritesOnlyOnScreenAndNeverPastTheRow) {
    struct Case {
        int x, y;
        bool drawn;
    };
    const Case cases[] = {{-1, 0, false},  {640, 0, false},  {0, -1, false},
                          {0, 480, false}, {639, -1, false}, {-1, 479, false},
                          {0, 0, true},    {639, 479, true}, {639, 0, true}};
    // The two pitches expose different mistakes: an unchecked (640, 0) would land on the first
    // pixel of row 1 at pitch 640, but in the padding of row 0 at pitch 704.
    for (int pitch : {640, 704}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " at " << c.x << "," << c.y);
            TestScreen screen(pitch);
            PutPixel(c.x, c.y, 3);
            EXPECT_EQ(screen.changedPixels(), c.drawn ? 1 : 0);
            if (c.drawn) {
                EXPECT_EQ(screen.at(c.x, c.y), 3);
            }
            EXPECT_TRUE(screen.paddingUntouched());
        }
    }
}

TEST(Primitives, ClearFrameFillsEveryVisiblePixelAndNoPadding) {
    for (int pitch : {640, 644, 704}) {
        SCOPED_TRACE(pitch);
        TestScreen screen(pitch);
        ClearFrame(11);
        EXPECT_EQ(screen.changedPixels(), 640 * 480);
        EXPECT_EQ(screen.at(0, 0), 11);
        EXPECT_EQ(screen.at(639, 479), 11);
        EXPECT_TRUE(screen.paddingUntouched());
    }
}

TEST(Primitives, NothingIsDrawnWithoutABackBuffer) {
    TestScreen screen(704);
    // Cleared after the screen is made, so that the screen can still show whether anything was
    // written.
    BackBits = nullptr;
    ClearFrame(1);
    PutPixel(0, 0, 1);
    EXPECT_EQ(screen.changedPixels(), 0);
}

} // namespace
