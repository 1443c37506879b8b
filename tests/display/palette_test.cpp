/*
 * Checks ApplyPalette by the palette the emulated display shows, together with the last report
 * line and the calls made. MakeTable builds source tables that differ by seed, and Shown takes a
 * copy of the displayed one, so states before and after a call can be compared. The tests set the
 * display up first; the last one makes that set-up fail on purpose.
 */
#include "platform/emulated/emulated.h"
#include "tests/display/display_fixture.h"

#include <array>

namespace {

using Table = std::array<unsigned char, 768>;

Table MakeTable(unsigned char seed) {
    Table table;
    for (int i = 0; i < 768; ++i) {
        // The value wraps at 256: with seed 3, byte 36 is 255 and byte 37 is 6. Tables of
        // different seeds differ in every byte.
        table[std::size_t(i)] = static_cast<unsigned char>(i * 7 + seed);
    }
    return table;
}

Table Shown() {
    Table shown;
    std::copy_n(EmulatedShownPalette(), 768, shown.begin());
    return shown;
}

const char SetLine[] = "256명도 팔래트 설정";
const char FailLine[] = "256명도 팔래트 설정에 실패했습니다.";

TEST_F(DisplayTest, ThePaletteShowsEntriesOneTo254AndTheDisplaysOwnEnds) {
    DisplayInit();
    Table table = MakeTable(3);
    HeadlessClearCallLog();
    ApplyPalette(table.data());
    EXPECT_EQ(FirstLine(HeadlessCallLog()), "CreatePalette(DDPCAPS_8BIT, set, null)");
    EXPECT_EQ(LastLine(Report()), SetLine);
    Table shown = Shown();
    // Bytes 3 to 764 are entries 1 to 254; entry 255 begins at 255 * 3 = 765.
    EXPECT_TRUE(std::equal(shown.begin() + 3, shown.begin() + 765, table.begin() + 3));
    EXPECT_EQ(
        (std::array<int, 6>{shown[0], shown[1], shown[2], shown[765], shown[766], shown[767]}),
        (std::array<int, 6>{0, 0, 0, 255, 255, 255}));

    // Tables that differ only in their first and last triples look the same.
    Table ends = table;
    for (int i : {0, 1, 2, 765, 766, 767}) {
        // Inverting the bits changes each of the six bytes whatever its value was.
        ends[std::size_t(i)] = static_cast<unsigned char>(~ends[std::size_t(i)]);
    }
    ApplyPalette(ends.data());
    EXPECT_EQ(Shown(), shown);
    PresentFrame();
    ASSERT_NE(HeadlessLastFrame(), nullptr);
    EXPECT_EQ(HeadlessLastFrame()->palette, shown);
}

TEST_F(DisplayTest, AFailedPaletteStepLogsTheLineAndKeepsTheOldPalette) {
    DisplayInit();
    Table first = MakeTable(1);
    ApplyPalette(first.data());
    Table before = Shown();
    for (const char* operation : {"CreatePalette", "SetPalette"}) {
        SCOPED_TRACE(operation);
        EmulatedFailOperation(operation, 1);
        // Seed 2 differs from the first table everywhere, so even a partly applied palette would
        // show.
        Table second = MakeTable(2);
        ApplyPalette(second.data());
        EXPECT_EQ(LastLine(Report()), FailLine);
        EXPECT_EQ(Shown(), before);
    }
}

// A positive HRESULT such as S_FALSE is a success code, so comparing the result with DD_OK would
// wrongly take the failure path.
TEST_F(DisplayTest, APaletteStepCountsAsDoneWhenItsResultIsNotNegative) {
    DisplayInit();
    EmulatedFailOperation("CreatePalette", 1, 1, 1);
    EmulatedFailOperation("SetPalette", 1, 1, 1);
    Table table = MakeTable(5);
    ApplyPalette(table.data());
    EXPECT_EQ(LastLine(Report()), SetLine);
    EXPECT_EQ(Shown()[3], table[3]);
}

// After a failed set-up the palette is not set through objects that do not exist, and the
// report, which already says why, gets no further line.
TEST_F(DisplayTest, WithoutTheDisplayObjectsNothingIsCalledOrLogged) {
    Table table = MakeTable(4);
    // The first failure leaves no DirectDraw object, the second leaves the object without a
    // primary surface; ApplyPalette must stop in both cases.
    for (const char* operation : {"DirectDrawCreate", "CreateSurface"}) {
        SCOPED_TRACE(operation);
        EmulatedFailOperation(operation, 1);
        DisplayInit();
        HeadlessClearCallLog();
        // Counted after DisplayInit, so its own failure line is already included.
        std::size_t lines = Report().size();
        ApplyPalette(table.data());
        EXPECT_TRUE(HeadlessCallLog().empty());
        EXPECT_EQ(Report().size(), lines);
        // Releases the DirectDraw object that a failed CreateSurface leaves behind.
        DisplayShutdown();
    }
}

} // namespace
