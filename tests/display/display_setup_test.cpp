/*
 * Runs DisplayInit and DisplayShutdown on the emulated DirectDraw and checks the report lines, the
 * calls made and the display globals left behind. SetUpLines holds the lines of a complete set-up,
 * and FailedSteps lists the failures in the same order, so a row's index is also the number of
 * lines expected before its failure. The globals and the emulated faults outlive a single set-up,
 * so tests that loop clear the faults and release the objects before the next round.
 */
#include "platform/emulated/emulated.h"
#include "tests/display/display_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The order matters: the tests replace entry 5, the pitch line, by position and cut the list at
// the step that fails.
const Lines SetUpLines = {
    "다이렉트 드로우 생성",           "협력수준 설정", "640*480 256컬러 화면 설정",
    "프라이 머리 서피스 생성",        "후면버퍼 생성", "피치 : 640",
    "640*480 256 컬러 화면 설정 완료"};

TEST_F(DisplayTest, CompleteSetUpReportsEveryStepAndFillsTheRowTable) {
    // A pitch wider than the screen shows that the row table follows the surface: row 479 must
    // start at 479 * 704 = 337216, where a width of 640 would give 306560.
    EmulatedSetPitch(704);
    HeadlessSetTime(5000);
    DisplayInit();
    Lines expected = SetUpLines;
    expected[5] = "피치 : 704";
    EXPECT_EQ(Report(), expected);
    EXPECT_TRUE(DisplayReady());
    EXPECT_EQ(Pitch, 704);
    EXPECT_EQ(BackBits, EmulatedBackBuffer());
    EXPECT_NE(BackBits, nullptr);
    for (int y = 0; y < 480; ++y) {
        ASSERT_EQ(RowOffset[y], y * 704) << y;
    }
    EXPECT_EQ(StartTime, 5000u);
    EXPECT_EQ(FrameCount, 0.0);
}

// The arguments are the behaviour here: the mode, the exclusive level, the flip chain asked
// for, and a primary lock that does not wait while the back buffer's does.
TEST_F(DisplayTest, SetUpAsksForTheExclusiveFlippingMode) {
    // Clearing the log here leaves just DisplayInit's calls in it, which are then compared whole
    // and in order.
    HeadlessClearCallLog();
    DisplayInit();
    Lines expected = {
        "DirectDrawCreate(null, null)",
        "SetCooperativeLevel(window, DDSCL_FULLSCREEN|DDSCL_ALLOWREBOOT|DDSCL_EXCLUSIVE)",
        "SetDisplayMode(640, 480, 8)",
        "CreateSurface({dwSize=sizeof, dwFlags=DDSD_CAPS|DDSD_BACKBUFFERCOUNT, "
        "dwBackBufferCount=1, "
        "ddsCaps=DDSCAPS_COMPLEX|DDSCAPS_FLIP|DDSCAPS_PRIMARYSURFACE|DDSCAPS_VIDEOMEMORY}, null)",
        "GetAttachedSurface(DDSCAPS_BACKBUFFER)",
        "Lock(primary, null, sizeof, 0, null)",
        "Lock(back, null, sizeof, DDLOCK_WAIT, null)"};
    EXPECT_EQ(HeadlessCallLog(), expected);
}

// What one failing operation leaves behind: the flags tell which pointers are set and whether
// Pitch was stored, and releases lists the Release calls that DisplayShutdown must then make.
struct FailedStep {
    const char* operation;
    const char* line;
    bool object, primary, back, pitch;
    Lines releases;
};

// Rows stand in the order of the set-up steps and must stay so, because the test uses the index as
// a line count. The back surface is set from the Lock row on but has no release of its own in any
// row; it goes with the primary.
const FailedStep FailedSteps[] = {
    {"DirectDrawCreate", "다이렉트 드로우 생성 실패", false, false, false, false, {}},
    {"SetCooperativeLevel",
     "협력수준 설정 실패",
     true,
     false,
     false,
     false,
     {"Release(IDirectDraw)"}},
    {"SetDisplayMode",
     "640*480 256컬러 화면 설정 실패",
     true,
     false,
     false,
     false,
     {"Release(IDirectDraw)"}},
    {"CreateSurface",
     "프라이 머리 서피스 생성 실패",
     true,
     false,
     false,
     false,
     {"Release(IDirectDraw)"}},
    {"GetAttachedSurface",
     "후면버퍼 생성 실패",
     true,
     true,
     false,
     false,
     {"Release(primary)", "Release(IDirectDraw)"}},
    {"Lock",
     "프라이머리 서피스 락 실패",
     true,
     true,
     true,
     false,
     {"Release(primary)", "Release(IDirectDraw)"}},
    {"Unlock",
     "프라이머리 서피스 언락 실패",
     true,
     true,
     true,
     true,
     {"Release(primary)", "Release(IDirectDraw)"}},
};

TEST_F(DisplayTest, EachFailedStepLogsItsLineAndLeavesTheLaterStateUnset) {
    for (std::size_t step = 0; step < std::size(FailedSteps); ++step) {
        const FailedStep& failed = FailedSteps[step];
        SCOPED_TRACE(failed.operation);
        // Every step runs in a fresh display; the previous one was released completely.
        RemoveReport();
        EmulatedClearFaults();
        HeadlessClearCallLog();
        EmulatedSetPitch(704);
        HeadlessSetTime(1234);
        // Zeroed by hand, so that a 704 found afterwards can only have been stored by this round's
        // DisplayInit.
        Pitch = 0;
        EmulatedFailOperation(failed.operation, 1);

        DisplayInit();
        // The lines before the failure: for GetAttachedSurface, step 4, the first four lines stay
        // and its failure line follows them.
        Lines expected(SetUpLines.begin(), SetUpLines.begin() + std::ptrdiff_t(step));
        // Only the Unlock failure comes after the pitch has been reported, so only there does the
        // list end in the pitch line, which must show 704 in place of 640.
        if (step == 6) {
            expected.back() = "피치 : 704";
        }
        expected.push_back(failed.line);
        EXPECT_EQ(Report(), expected);
        EXPECT_EQ(DirectDrawObject != nullptr, failed.object);
        EXPECT_EQ(PrimarySurface != nullptr, failed.primary);
        EXPECT_EQ(BackSurface != nullptr, failed.back);
        EXPECT_EQ(Pitch, failed.pitch ? 704 : 0);
        EXPECT_EQ(BackBits, nullptr);
        // Even when Unlock fails and the pitch is already known, the row table must stay zero, as
        // BackBits does: both are filled only by a set-up that gets through every step.
        EXPECT_TRUE(std::all_of(std::begin(RowOffset), std::end(RowOffset),
                                [](int offset) { return offset == 0; }));
        // The clock stands at 1234, so a zero shows that the failed set-up never took the start
        // time.
        EXPECT_EQ(StartTime, 0u);
        EXPECT_EQ(FrameCount, 0.0);
        EXPECT_FALSE(DisplayReady());

        HeadlessClearCallLog();
        DisplayShutdown();
        EXPECT_EQ(CallsStartingWith("Release"), failed.releases);
        EXPECT_EQ(DirectDrawObject, nullptr);
        EXPECT_EQ(PrimarySurface, nullptr);
        EXPECT_EQ(EmulatedLiveObjects(), 0);
        // A second shutdown must find nothing left to release and so make no call at all.
        HeadlessClearCallLog();
        DisplayShutdown();
        EXPECT_TRUE(HeadlessCallLog().empty());
    }
}

TEST_F(DisplayTest, ShutdownReleasesTheChainAndTheObjectOnce) {
    DisplayInit();
    HeadlessClearCallLog();
    DisplayShutdown();
    EXPECT_EQ(HeadlessCallLog(), (Lines{"Release(primary)", "Release(IDirectDraw)"}));
    // Two releases leave no live object, which shows that the back surface went with the primary's
    // chain.
    EXPECT_EQ(EmulatedLiveObjects(), 0);
    EXPECT_EQ(BackBits, nullptr);
    EXPECT_FALSE(DisplayReady());
    HeadlessClearCallLog();
    DisplayShutdown();
    EXPECT_TRUE(HeadlessCallLog().empty());
}

// EmulatedSetReleaseCount makes Release report one remaining reference for the named interface.
// DisplayShutdown must log that and keep the pointer, yet still release the other object and null
// its pointer.
TEST_F(DisplayTest, AReferenceLeftAtReleaseIsLoggedAndThePointerKept) {
    struct Case {
        const char* interfaceName;
        const char* line;
        bool surfaceKept, objectKept;
    };
    const Case cases[] = {{"IDirectDrawSurface", "서피스 제거 실패", true, false},
                          {"IDirectDraw", "LPDIRECTDRAW 객체 해제 실패", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaceName);
        RemoveReport();
        EmulatedClearFaults();
        DisplayInit();
        // Saved before the shutdown, because the kept pointer must be the very same one and not
        // merely non-null.
        LPDIRECTDRAW object = DirectDrawObject;
        LPDIRECTDRAWSURFACE primary = PrimarySurface;
        EmulatedSetReleaseCount(c.interfaceName, 1);
        DisplayShutdown();
        EXPECT_EQ(LastLine(Report()), c.line);
        // The sum covers both messages, so a failure of one release that was also logged for the
        // other would give 2.
        EXPECT_EQ(Count(Report(), "서피스 제거 실패") +
                      Count(Report(), "LPDIRECTDRAW 객체 해제 실패"),
                  1);
        EXPECT_EQ(PrimarySurface, c.surfaceKept ? primary : nullptr);
        EXPECT_EQ(DirectDrawObject, c.objectKept ? object : nullptr);
        // Give the objects back for the next case.
        EmulatedClearFaults();
        // Only the pointer that the shutdown kept is non-null here, so one of the two blocks runs
        // in each case. Nulling it afterwards leaves no stale pointer for the next round.
        if (PrimarySurface != nullptr) {
            PrimarySurface->Release();
            PrimarySurface = nullptr;
        }
        if (DirectDrawObject != nullptr) {
            DirectDrawObject->Release();
            DirectDrawObject = nullptr;
        }
        EXPECT_EQ(EmulatedLiveObjects(), 0);
    }
}

} // namespace
