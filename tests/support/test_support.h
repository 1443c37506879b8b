// Helpers shared by the tests: a fresh working directory per test, CP949 texts, files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Creates an empty directory under the system's temporary directory and makes it the
// current one for the object's lifetime; everything in it is removed afterwards.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// The CP949 bytes of a UTF-8 text (tests are UTF-8 sources; the game holds CP949).
std::string Cp949(const std::string& utf8);
// The UTF-8 text of CP949 bytes, for readable failure messages.
std::string Utf8(const std::string& cp949);

// A UTF-8 name as a path: Windows spells it in UTF-16, where a plain string would be read in
// the system's code page.
std::filesystem::path NativePath(const std::string& utf8);

// Whole files by their native (UTF-8) names; a missing file reads as empty.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool NativeFileExists(const std::string& path);

// The report file of the current directory, as bytes, and split into lines at CR LF.
std::string ReadReport();
std::vector<std::string> ReadReportLines();

// The first and the last of some lines (a report, a call log), or "(no line)" when there is
// none, so that a test of an empty log fails on the comparison instead of reading past it.
std::string FirstLine(const std::vector<std::string>& lines);
std::string LastLine(const std::vector<std::string>& lines);

// The data directory the tools build, and a copy of it into the current directory.
std::string DataDirectory();
void CopyDataDirectoryHere();

// What a shell command printed on its standard output.
std::string CommandOutput(const std::string& command);
// Whether ImageMagick's convert and identify can be run.
bool HaveImageMagick();

// The game window as the entry point makes it (its class with WndProc, MainWindow set), so
// that posted messages reach WndProc and the display can be set up.
void CreateGameWindow();

// Runs the game's entry point on the headless backend; returns its exit code.
int RunWinMain();
