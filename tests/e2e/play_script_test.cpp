// scripts/play as a player starts it: once the window has closed, the game's final score is on
// the terminal. The build is the test's own (cmake and the package check are stood in for),
// so that only what play prints is under test.
#include "tests/e2e/e2e_support.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Executable(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

TEST(PlayScript, PrintsTheFinalScoreOnceTheWindowHasClosed) {
    VirtualScreen screen;
    if (!screen.Start()) {
        GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    }
    TempDirectory dir;
    fs::path top = fs::path(dir.path()) / "checkout";
    fs::create_directories(top);
    fs::copy(fs::path(TEVROLIN_SOURCE_DIR) / "scripts", top / "scripts",
             fs::copy_options::recursive);
    Executable(top / "scripts" / "deps", "#!/bin/sh\nexit 0\n");
    fs::path tools = fs::path(dir.path()) / "tools";
    fs::create_directories(tools);
    Executable(tools / "cmake", "#!/bin/sh\nexit 0\n");
    for (const fs::path& place : {top / "build", top / "build" / "platform"}) {
        fs::create_directories(place);
        fs::copy_file(TEVROLIN_PROGRAM, place / "tevrolin");
    }
    fs::copy(DataDirectory(), top / "build" / "data", fs::copy_options::recursive);

    std::string path = tools.string() + ":" + std::getenv("PATH");
    GameProcess play((top / "scripts" / "play").string(), top.string(),
                     [path] { setenv("PATH", path.c_str(), 1); });
    ASSERT_FALSE(play.WaitForWindow(30).empty()) << "the game window never appeared";
    Sleep(0.5);
    Xdotool("mousemove 320 240");
    Xdotool("key Escape");
    EXPECT_EQ(play.WaitForExit(30), 0) << play.Errors();
    std::string output = ReadFileBytes(top.string() + "-output.txt");
    EXPECT_NE(output.find("tevrolin: the game ended with SCORE :0\n"), std::string::npos) << output;
}

} // namespace
