// The resets of the subsystems, which every test's fresh start rests on.
#include "tests/support/fresh_state.h"
#include "tests/support/test_support.h"

#include "app/app.h"
#include "game/objects.h"
#include "platform/headless.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// Globals that only their own file can reach, each put back by its subsystem's reset (which
// the table of the fresh state cannot check byte by byte).
const char* const FileLocalGlobals[] = {
    "(anonymous namespace)::RunStartTime", // AppReset
    "(anonymous namespace)::Message",      // InputReset
    "(anonymous namespace)::ListReader",   // ImageStoreReset
    "(anonymous namespace)::Reader",       // ImageStoreReset
    "(anonymous namespace)::Report",       // ReportReset
    "(anonymous namespace)::ReportFailed", // ReportReset
};

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The objects the game library can write: its globals, by their demangled names. Constants
// (read-only sections) hold no state, and names beginning with "__" are the compiler's own
// (AddressSanitizer's markers).
std::set<std::string> LibraryGlobals() {
    std::string listing =
        CommandOutput(std::string("'") + TEVROLIN_NM + "' -C --defined-only --format=sysv '" +
                      TEVROLIN_CORE_LIBRARY + "' 2>/dev/null");
    std::set<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        // name | value | class | type | size | line | section
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '|');) {
            fields.push_back(Trimmed(field));
        }
        if (fields.size() < 7 || fields[3] != "OBJECT" || fields[0].rfind("__", 0) == 0) {
            continue;
        }
        const std::string& section = fields[6];
        bool writable = section.rfind(".bss", 0) == 0 || section.rfind(".tbss", 0) == 0 ||
                        section.rfind(".tdata", 0) == 0 ||
                        (section.rfind(".data", 0) == 0 && section.rfind(".data.rel.ro", 0) != 0);
        if (writable) {
            names.insert(fields[0]);
        }
    }
    return names;
}

// A global added to the game without a reset (or without its place in the table) would let
// one test see what another left; here it shows by name.
TEST(ResetTest, EveryGlobalOfTheGameHasAReset) {
    std::set<std::string> found = LibraryGlobals();
    if (found.empty()) {
        GTEST_SKIP() << "the toolchain's nm (" << TEVROLIN_NM << ") cannot list "
                     << TEVROLIN_CORE_LIBRARY;
    }
    std::set<std::string> known(std::begin(FileLocalGlobals), std::end(FileLocalGlobals));
    for (const std::string& name : CheckedGlobalNames()) {
        known.insert(name);
    }
    std::vector<std::string> unknown;
    std::set_difference(found.begin(), found.end(), known.begin(), known.end(),
                        std::back_inserter(unknown));
    EXPECT_EQ(unknown, std::vector<std::string>()) << "globals without a reset";
    std::vector<std::string> gone;
    std::set_difference(known.begin(), known.end(), found.begin(), found.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(gone, std::vector<std::string>()) << "names in the lists that the game no longer has";
}

// All zero catches a start value that is not zero (Lives, Player, RandomState, the scroll);
// the other bytes catch a global a reset does not touch at all.
TEST(ResetTest, EveryGlobalGoesBackToItsStartValueWhateverItHeld) {
    for (unsigned char byte : {0x00, 0x5A, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(byte));
        FillGlobals(byte);
        ResetAllState();
        EXPECT_EQ(GlobalsOffTheirStartValues(), std::vector<std::string>());
    }
}

// A whole run leaves state in every subsystem and in the backend; after the reset a second
// run reports and shows exactly what the first did.
TEST(ResetTest, ARunAfterTheResetRepeatsTheFirstRun) {
    auto run = [] {
        HeadlessSetFrameHook([](int frame) {
            if (frame == 90) {
                HeadlessKeyUp(VK_ESCAPE);
            }
        });
        HeadlessMouseMove(300, 200);
        HeadlessLeftDown();
        HeadlessLeftUp();
        return RunWinMain();
    };
    TempDirectory dir;
    CopyDataDirectoryHere();
    EXPECT_EQ(run(), 0);
    std::string firstReport = Utf8(ReadReport());
    HeadlessFrame firstFrame = *HeadlessLastFrame();
    int firstFrames = HeadlessPresentedFrames();
    std::uint32_t firstRandom = RandomState;

    ResetAllState();
    std::remove("보고서.txt");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(Utf8(ReadReport()), firstReport);
    ASSERT_NE(HeadlessLastFrame(), nullptr);
    EXPECT_TRUE(HeadlessLastFrame()->indices == firstFrame.indices) << "the last frames differ";
    EXPECT_EQ(HeadlessPresentedFrames(), firstFrames);
    EXPECT_EQ(RandomState, firstRandom);
    HeadlessSetFrameHook(nullptr);
}

} // namespace
