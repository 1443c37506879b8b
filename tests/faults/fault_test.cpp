// The whole program on the headless backend with its data directory damaged in one way at a
// time: each run writes the lines that apply, keeps running, draws what it has and ends
// cleanly when Esc is released.
#include "display/display.h"
#include "platform/headless.h"
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// The frame whose hook call presses and releases Esc; both kinds of run then expect FrameCount to
// stand at FRAMES + 2, which is 32.
constexpr int FRAMES = 30;

// One parameter of the suite. The name and the lines are bare pointers that the struct does not
// own, so text built at run time must sit in storage that outlives Faults(), hence the static
// vectors there.
struct Fault {
    const char* name;
    std::function<void()> damage;
    std::vector<const char*> lines;  // lines the report must hold (UTF-8)
    std::vector<const char*> absent; // lines it must not hold
    std::vector<Ability> needs = {}; // what the system must have to plant the damage
};

// Builds an ANI file in memory: 27 signature characters and a zero, the frame count, then each
// frame's width, height and pixels, all numbers in four little-endian bytes. A frame with a size
// of zero or less gets no pixels, so Ani(1, -5, 10) is 28 + 4 + 8 = 40 bytes long.
std::string Ani(int frames, int width, int height) {
    std::string bytes("Quellbrand ANI FILE VER 2.0", 27);
    bytes.push_back('\0');
    auto put = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Shifting the unsigned value gives negative numbers their two's complement bytes: -5
            // is written as FB FF FF FF.
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        }
    };
    put(frames);
    for (int f = 0; f < frames; ++f) {
        put(width);
        put(height);
        // Tested while still signed, because a negative width cast to size_t would turn into an
        // enormous length.
        if (width > 0 && height > 0) {
            bytes.append(std::size_t(width) * std::size_t(height), char(40 + f));
        }
    }
    return bytes;
}

// Keeps the first size bytes; a file already shorter keeps its contents. TruncatedAni leaves 28
// bytes of signature, 4 of count, 8 of frame size and 100 pixels, so the cut falls inside frame 0.
void Truncate(const std::string& file, std::size_t size) {
    std::string bytes = ReadFileBytes(file);
    WriteFileBytes(file, bytes.substr(0, std::min(size, bytes.size())));
}

// The text is joined directly to the old last byte, so the list must end in a line break for the
// first added line to stand alone.
void AppendToList(const std::string& lines) {
    WriteFileBytes("이미지.txt", ReadFileBytes("이미지.txt") + lines);
}

// Only describes the damage: the lambdas run later, inside each test, on that test's own copy of
// the data.
std::vector<Fault> Faults() {
    std::vector<Fault> faults = {
        {"NoImageList",
         [] { fs::remove(NativePath("이미지.txt")); },
         {"이미지 목록파일 이미지.txt가 없습니다."},
         {"이미지 목록파일 이미지.txt로드"}},
        {"NoPicture",
         [] { fs::remove("back.pcx"); },
         {"back.pcx파일이 없습니다."},
         {"256명도 팔래트 설정", "back.pcx파일을 읽었습니다."}},
        {"NoHangulFont",
         [] { fs::remove("hangul.fnt"); },
         {"hangul.fnt파일이 없습니다.", "english.fnt파일 로드"},
         {"hangul.fnt파일 로드"}},
        {"NoEnglishFont",
         [] { fs::remove("english.fnt"); },
         {"hangul.fnt파일 로드", "english.fnt파일이 없습니다."},
         {"english.fnt파일 로드"}},
        {"NoIcon", [] { fs::remove("pravlen.ico"); }, {"back.pcx파일을 읽었습니다."}, {}},
        {"ShortFonts",
         [] {
             // A cut or even empty font still counts as loaded, so both load lines are expected.
             Truncate("hangul.fnt", 100);
             Truncate("english.fnt", 0);
         },
         {"hangul.fnt파일 로드", "english.fnt파일 로드"},
         {}},
        {"WrongSignature",
         [] {
             std::string bytes = ReadFileBytes("enemy1.ani");
             // Changes one byte and leaves the length alone, so only the signature comparison can
             // reject the file.
             bytes[0] = 'q';
             WriteFileBytes("enemy1.ani", bytes);
         },
         {"이미지 파일 enemy1.ani 의 서명이 ANI 파일 서명과 맞지 않습니다."},
         {}},
        {"TruncatedAni",
         [] { Truncate("enemy2.ani", 28 + 4 + 8 + 100); },
         {"이미지 파일 enemy2.ani 가 0번 프레임 중간에서 끝나 거기까지만 읽었습니다."},
         {}},
        {"TruncatedPicture",
         [] { Truncate("back.pcx", 5000); },
         {"256명도 팔래트 설정", "back.pcx파일이 그림 중간에 끝나 나머지를 255로 채웠습니다."},
         {}},
        {"PictureShorterThanItsPalette",
         [] { Truncate("back.pcx", 700); },
         {"back.pcx파일이 768byte보다 짧아 팔레트가 없으므로 읽지 않았습니다."},
         {"256명도 팔래트 설정"}},
        {"HostileListLines",
         [] {
             WriteFileBytes("bad.ani", Ani(1, -5, 10));
             // The long line is reported as the 9th because the list's own seven lines and the one
             // for page 1000 come before it. The last line has a valid page, so the negative width
             // in bad.ani reaches the loader.
             AppendToList("1000 enemy0.ani\r\n" + std::string(300, 'x') + "\r\n7 bad.ani\r\n");
         },
         {"이미지 파일 enemy0.ani 의 페이지 1000 는 0에서 99 사이가 아니어서 읽지 않습니다.",
          "이미지 목록파일 이미지.txt의 9번째 줄이 98글자보다 길어 건너뜁니다.",
          "이미지 목록파일 이미지.txt로드"},
         {}},
    };
    for (const char* ani : {"enemy0.ani", "player.ani", "hud.ani", "enemy1.ani", "enemy2.ani",
                            "ground.ani", "enemy3.ani"}) {
        static std::vector<std::string> lines;
        lines.push_back(std::string("이미지 파일 ") + ani + " 가 없습니다.");
        std::string file = ani;
        faults.push_back({ani, [file] { fs::remove(file); }, {lines.back().c_str()}, {}});
    }
    // Something other than a file under each name the loaders read: opened without waiting,
    // reported as not a file, and nothing of it is taken as loaded.
    struct Target {
        const char* file;
        const char* line;
        std::vector<const char*> absent;
    };
    // The icon's entry expects no line about the icon itself, only that the picture is still read.
    static const Target targets[] = {
        {"이미지.txt",
         "이미지 목록파일 이미지.txt는 파일이 아닙니다.",
         {"이미지 목록파일 이미지.txt로드"}},
        {"enemy1.ani", "이미지 파일 enemy1.ani 는 파일이 아닙니다.", {}},
        {"back.pcx",
         "back.pcx는 파일이 아닙니다.",
         {"256명도 팔래트 설정", "back.pcx파일을 읽었습니다."}},
        {"hangul.fnt", "hangul.fnt는 파일이 아닙니다.", {"hangul.fnt파일 로드"}},
        {"english.fnt", "english.fnt는 파일이 아닙니다.", {"english.fnt파일 로드"}},
        {"pravlen.ico", "back.pcx파일을 읽었습니다.", {}},
    };
    struct Kind {
        const char* name;
        void (*plant)(const fs::path& file);
        std::vector<Ability> needs;
    };
    static const Kind kinds[] = {
        {"Fifo", [](const fs::path& file) { MakeFifo(file); }, {Ability::Fifos}},
        {"Directory", [](const fs::path& file) { fs::create_directory(file); }, {}},
        {"DevZero",
         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         {Ability::SymbolicLinks, Ability::Devices}},
    };
    static std::vector<std::string> names;
    // Each Fault keeps a c_str() pointer, and short text lives inside the string object, so a
    // reallocation would leave those pointers dangling. The room is 6 * (3 + 1) = 24 names; 18 are
    // added here and 5 by the link loops below.
    names.reserve(std::size(targets) * (std::size(kinds) + 1));
    for (const Target& target : targets) {
        for (const Kind& kind : kinds) {
            std::string file = target.file;
            names.push_back(std::string(kind.name) + "As" +
                            (file == "이미지.txt" ? std::string("ImageList") : file));
            auto plant = kind.plant;
            faults.push_back({names.back().c_str(),
                              [file, plant] {
                                  // The name must be free first, since none of the plants replaces
                                  // an existing file.
                                  fs::remove(NativePath(file));
                                  plant(NativePath(file));
                              },
                              {target.line},
                              target.absent,
                              kind.needs});
        }
    }
    // A link to itself is there but cannot be opened: its own line with the system's reason,
    // where a missing file's line would be, and nothing of it taken as loaded.
    static std::vector<std::string> loopLines;
    loopLines.reserve(std::size(targets));
    for (const Target& target : targets) {
        std::string file = target.file;
        if (file == "pravlen.ico") {
            continue;
        }
        // The reason comes from strerror, so the expected line follows the wording of the system
        // the test runs on.
        loopLines.push_back(file + " 파일을 열 수 없습니다 (" + std::strerror(ELOOP) + ").");
        names.push_back("LinkLoopAs" + (file == "이미지.txt" ? std::string("ImageList") : file));
        faults.push_back({names.back().c_str(),
                          [file] {
                              fs::remove(file);
                              fs::create_symlink(file, file);
                          },
                          {loopLines.back().c_str()},
                          target.absent,
                          {Ability::SymbolicLinks}});
    }
    return faults;
}

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class FaultTest : public ::testing::TestWithParam<Fault> {};

// Matches whole lines only, after turning the expected text into CP949, the encoding the report's
// lines are compared in.
bool HasLine(const std::vector<std::string>& lines, const char* utf8) {
    std::string wanted = Cp949(utf8);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Runs the program for FRAMES frames and releases Esc; returns the report's lines.
std::vector<std::string> RunUntilEsc() {
    HeadlessSetFrameHook([](int frame) {
        if (frame == FRAMES) {
            HeadlessKeyDown(VK_ESCAPE);
            HeadlessKeyUp(VK_ESCAPE);
        }
    });
    EXPECT_EQ(RunWinMain(), 0);
    // The hook is global, so it is cleared before another test can run with it.
    HeadlessSetFrameHook(nullptr);
    return ReadReportLines();
}

TEST_P(FaultTest, WritesWhatAppliesKeepsRunningAndEndsOnEsc) {
    const Fault& fault = GetParam();
    // Checked before anything is copied or damaged, so a skipped test leaves nothing behind.
    for (Ability ability : fault.needs) {
        if (const char* lacking = Lacks(ability)) {
            GTEST_SKIP() << lacking;
        }
    }
    TempDirectory dir;
    CopyDataDirectoryHere();
    fault.damage();
    std::vector<std::string> lines = RunUntilEsc();

    for (const char* line : fault.lines) {
        EXPECT_TRUE(HasLine(lines, line)) << "missing: " << line;
    }
    for (const char* line : fault.absent) {
        EXPECT_FALSE(HasLine(lines, line)) << "unexpected: " << line;
    }
    EXPECT_EQ(FrameCount, FRAMES + 2.0) << "the game went on until Esc";
    // Stops the test here on a short report, where size() - 4 could wrap around to a huge index.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[lines.size() - 4], Cp949("프로젝트 Tevrolin 정상 종료"));
    const HeadlessFrame* last = HeadlessLastFrame();
    ASSERT_NE(last, nullptr);
    std::set<unsigned char> colours(last->indices.begin(), last->indices.end());
    // A blank frame would hold a single colour index.
    EXPECT_GE(colours.size(), 2u) << "the game draws what it has";
}

INSTANTIATE_TEST_SUITE_P(Damaged, FaultTest, ::testing::ValuesIn(Faults()), [](const auto& info) {
    std::string name = info.param.name;
    // Test names may not contain dots, so FifoAsback.pcx becomes FifoAsbackpcx.
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return name;
});

TEST(UnwritableReport, TheGameStillRunsAndEnds) {
    SKIP_WITHOUT(CapturedStderr);
    TempDirectory dir;
    CopyDataDirectoryHere();
    // A directory in the report's place cannot be written or removed, by root as by anyone.
    ASSERT_TRUE(fs::create_directory(NativePath("보고서.txt")));
    // An empty directory could simply be removed; this file prevents that, and its contents are
    // checked at the end.
    WriteFileBytes("보고서.txt/keep", "x");
    HeadlessSetFrameHook([](int frame) {
        if (frame == FRAMES) {
            HeadlessKeyDown(VK_ESCAPE);
            HeadlessKeyUp(VK_ESCAPE);
        }
    });
    ::testing::internal::CaptureStderr();
    EXPECT_NE(RunWinMain(), 0) << "a run without its report does not end as a clean one";
    std::string said = ::testing::internal::GetCapturedStderr();
    // Equal positions mean the prefix occurs at most once; that something was said is left to the
    // next check.
    EXPECT_EQ(said.find("tevrolin:"), said.rfind("tevrolin:")) << "said once: " << said;
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
    EXPECT_EQ(FrameCount, FRAMES + 2.0);
    EXPECT_EQ(ReadFileBytes("보고서.txt/keep"), "x");
}

} // namespace
