/*
 * Gives tests a private working directory, text conversion, whole-file access, and ways to start
 * the game or a shell command. The report is read by a relative name, so ReadReport sees the one
 * in the current directory, which TempDirectory switches. File names pass through NativePath as
 * UTF-8, and files are opened in binary mode so that line ends arrive unchanged. The conversions
 * throw on text they cannot convert, which makes a bad literal fail its test at once.
 */
#include "tests/support/test_support.h"

#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "platform/cp949.h"
#include "platform/headless.h"
#include "report/report.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A new directory of a name no other test has, under the system's temporary directory.
std::string MakeTemporaryDirectory() {
#if defined(_WIN32)
    // Windows has no mkdtemp: a directory is made under a fresh name until one is new.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path path = fs::temp_directory_path() / ("tevrolin-test-" + std::to_string(_getpid()) +
                                                     "-" + std::to_string(++counter));
        std::error_code error;
        if (fs::create_directory(path, error)) {
            return path.string();
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
#else
    std::string pattern = (fs::temp_directory_path() / "tevrolin-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    return pattern;
#endif
}

} // namespace

TempDirectory::TempDirectory() {
    // Remembered before the switch, because the destructor has to return there.
    previous_ = fs::current_path().string();
    path_ = MakeTemporaryDirectory();
    // The report stays open between lines; a new directory gets a report of its own.
    CloseReport();
    fs::current_path(path_);
}

TempDirectory::~TempDirectory() {
    // Errors from the file system calls go into this code instead of being thrown, since an
    // exception leaving a destructor ends the program. The order matters: the report is closed and
    // the directory left before removal, as some systems refuse to remove a directory that is in
    // use.
    std::error_code ignored;
    CloseReport();
    fs::current_path(previous_, ignored);
    // A test may have made the directory read-only; give the rights back before removing it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string Cp949(const std::string& utf8) {
    std::string cp949;
    if (!Utf8ToCp949(utf8, &cp949)) {
        throw std::runtime_error("text not convertible to CP949: " + utf8);
    }
    return cp949;
}
std::string Utf8(const std::string& cp949) {
    std::string utf8;
    if (!Cp949ToUtf8(cp949, &utf8)) {
        throw std::runtime_error("bytes not CP949");
    }
    return utf8;
}

fs::path NativePath(const std::string& utf8) {
    // A path built from char8_t text is read as UTF-8 on every platform.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool NativeFileExists(const std::string& path) {
    return fs::exists(NativePath(path));
}

std::string ReadReport() {
    return ReadFileBytes("보고서.txt");
}

std::vector<std::string> ReadReportLines() {
    std::string bytes = ReadReport();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A CR LF at the very end adds no empty line, while text after the last CR LF still counts as
    // one: "a\r\nb" gives "a" and "b", "a\r\n" gives only "a", and "a\r\n\r\n" gives "a" and an
    // empty line.
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string FirstLine(const std::vector<std::string>& lines) {
    return lines.empty() ? "(no line)" : lines.front();
}

std::string LastLine(const std::vector<std::string>& lines) {
    return lines.empty() ? "(no line)" : lines.back();
}

std::string DataDirectory() {
    return TEVROLIN_DATA_DIR;
}

void CopyDataDirectoryHere() {
    for (const auto& entry : fs::directory_iterator(DataDirectory())) {
        // A report left by a run in the data directory is not part of the data.
        if (entry.is_regular_file() && entry.path().filename() != "보고서.txt") {
            fs::copy_file(entry.path(), fs::current_path() / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

int RunWinMain() {
    // An array and not a literal, because WinMain takes a pointer to writable characters.
    static char commandLine[] = "";
    return WinMain(HeadlessInstance(), nullptr, commandLine, SW_SHOWDEFAULT);
}

void CreateGameWindow() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WndProc;
    windowClass.lpszClassName = "Tevrolin";
    RegisterClassExA(&windowClass);
    MainWindow = CreateWindowExA(0, "Tevrolin", "Tevrolin", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, HeadlessInstance(),
                                 nullptr);
}

// Collects the output until the pipe ends. A pipe that cannot be opened gives an empty string, the
// same as a command that prints nothing.
std::string CommandOutput(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, n);
    }
    pclose(pipe);
    return output;
}

bool HaveImageMagick() {
    // "found" is printed only if both lookups succeed, and echo adds the line end that the
    // comparison expects.
    return CommandOutput("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null "
                         "2>&1 && echo found") == "found\n";
}
