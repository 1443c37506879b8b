// Running the real program under a virtual X server: the server, the game's process, input
// through xdotool, and screenshots read back as RGB pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// An Xvfb server, by default of exactly the game's size, so one screen pixel is one game pixel.
class VirtualScreen {
public:
    VirtualScreen() = default;
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    // Starts the server, of the size and bits a pixel, and points DISPLAY at it, until the
    // object goes; false when no X server can be started.
    bool Start(int width = 640, int height = 480, int depth = 24);
    const std::string& display() const { return display_; }
    // Kills the server at once, as when the window system ends under a program.
    void Kill();

private:
    pid_t pid_ = -1;
    std::string display_;
    bool hadDisplay_ = false;
    std::string previousDisplay_;
};

// The program started in a directory of its own, with its output kept in that directory.
// What it prints goes to files beside that directory, so that the directory holds only what
// the program itself writes there, and a read-only directory still gets its messages kept.
class GameProcess {
public:
    // beforeExec runs in the new process just before the program starts (to set a limit or
    // drop rights).
    GameProcess(const std::string& program, const std::string& directory,
                const std::function<void()>& beforeExec = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    // The X window id of the game window once it is mapped, or "" after the timeout.
    std::string WaitForWindow(double seconds);
    // The exit code, 128 + signal for a killed process, or -1 if still running.
    int WaitForExit(double seconds);
    void Signal(int signal);
    pid_t pid() const { return pid_; }
    // What the program wrote to standard error so far.
    std::string Errors() const;

private:
    std::string errorsPath_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// A shell command run beside the test (a clicker, say), ended with its children when the
// object goes.
class BackgroundCommand {
public:
    explicit BackgroundCommand(const std::string& command);
    ~BackgroundCommand();
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

private:
    pid_t pid_ = -1;
};

// Runs a command through the shell and returns what it printed.
std::string RunCommand(const std::string& command);
void Xdotool(const std::string& arguments);
void Sleep(double seconds);

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const;
};

// Takes a screenshot of the whole 640 x 480 screen, or of a part of a larger one; also kept
// as <shots dir>/<name>.png for people. Empty (width 0) when it could not be taken.
Screenshot TakeScreenshot(const std::string& name, int x = 0, int y = 0, int width = 640,
                          int height = 480);

// The game pixels of a screenshot of the picture scaled into a place: each sampled at the
// centre of its block of screen pixels, as a 640 x 480 screenshot.
Screenshot GamePixels(const Screenshot& shot, int placeX, int placeY, int placeWidth,
                      int placeHeight);

// The game's colours: the last 768 bytes of a PCX file, entries 0 and 255 held black and
// white as the display holds them; each 0xRRGGBB.
std::array<std::uint32_t, 256> ReadGamePalette(const std::string& pcxPath);

// Root may write anywhere, so a test run as root gives the program the rights of user nobody:
// call it in the child before the program starts (a GameProcess's set-up).
void AsAnOrdinaryUser();

// The program for a run through AsAnOrdinaryUser. Run as root, a copy in the directory, which
// is opened to all: the build's own may lie under a directory only its owner may enter (a home
// directory, root's anywhere); empty when other users cannot pass through every directory
// down to that one. Otherwise the build's own.
std::string ProgramForAnOrdinaryUser(const std::string& program, const std::string& directory);

// Waits for the game's window, lets the game run for a moment (calling during, if given, at its
// end), then releases Esc over the window; the exit status, or -1 when the window never
// appeared or the program did not end within ten seconds of the key.
int PlayAndEsc(GameProcess& game, double seconds = 0.8, const std::function<void()>& during = {});
