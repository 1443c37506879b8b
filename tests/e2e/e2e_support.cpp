/*
 * Starts and stops the processes an end-to-end test needs and reads back what they show.
 * VirtualScreen runs Xvfb and points DISPLAY at it, so it must be started before a GameProcess or
 * any xdotool or import command that should use it. GameProcess runs the program and keeps its
 * exit status, and BackgroundCommand runs a shell command until it is destroyed. TakeScreenshot
 * and GamePixels turn the screen into pixels that can be compared with the game's palette.
 */
#include "tests/e2e/e2e_support.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

VirtualScreen::~VirtualScreen() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // display_ is set only when Start succeeds, so a failed start leaves DISPLAY alone. Kill does
    // not clear it, so the old value is restored after a Kill too.
    if (display_.empty()) {
        return;
    }
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

void VirtualScreen::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // Keeps the destructor from signalling or waiting for a process number that is already
        // reaped and may be in use again.
        pid_ = -1;
    }
}

bool VirtualScreen::Start(int width, int height, int depth) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        std::string size =
            std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        // The write end stays open across exec, and its number tells Xvfb where to report the
        // display.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // _exit, not exit: the child must not run the test program's exit handlers or flush its
        // copied output buffers.
        _exit(127);
    }
    // The parent's copy must be closed, or the read below would never see the end of the pipe when
    // Xvfb fails to start, and would wait forever.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes the number of the display it chose once it accepts clients.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    // The pipe closed without a number, so Xvfb ended or could not be run; it is reaped here.
    if (number.empty()) {
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }
    display_ = ":" + number;
    // Read before setenv replaces it, and copied because the pointer may not stay valid after
    // that.
    const char* previous = std::getenv("DISPLAY");
    hadDisplay_ = previous != nullptr;
    previousDisplay_ = hadDisplay_ ? previous : "";
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

// The output files lie beside the directory: "/tmp/x/game" gives "/tmp/x/game-errors.txt". The
// child opens them after its chdir and Errors reads them from the parent, so the directory has to
// be an absolute path.
GameProcess::GameProcess(const std::string& program, const std::string& directory,
                         const std::function<void()>& beforeExec)
    : errorsPath_(directory + "-errors.txt") {
    std::string outputPath = directory + "-output.txt";
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(directory.c_str()) != 0) {
            // The exit codes tell the failures apart in WaitForExit: 126 for the directory, 127
            // for a program that could not be run, and 125 from AsAnOrdinaryUser.
            _exit(126);
        }
        std::FILE* out = std::freopen(outputPath.c_str(), "w", stdout);
        std::FILE* err = std::freopen(errorsPath_.c_str(), "w", stderr);
        (void)out;
        (void)err;
        // Runs in the child after the output files are open, so it may give up the rights that
        // were needed to create them.
        if (beforeExec) {
            beforeExec();
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    // A wait of 0 polls once. A program still running is killed and then reaped, so that it does
    // not outlive the test.
    if (WaitForExit(0) == -1) {
        Signal(SIGKILL);
        WaitForExit(5);
    }
}

// Returns the first matching window id, or an empty string when the time runs out or the program
// ends first, so a crash at start does not cost the full wait.
std::string GameProcess::WaitForWindow(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::string ids =
            RunCommand("xdotool search --onlyvisible --name '^Tevrolin$' 2>/dev/null");
        if (!ids.empty()) {
            return ids.substr(0, ids.find('\n'));
        }
        if (WaitForExit(0) != -1) {
            return "";
        }
        Sleep(0.05);
    }
    return "";
}

// Returns -1 while the program still runs. A program ended by a signal gives 128 plus its number,
// so SIGKILL gives 137.
int GameProcess::WaitForExit(double seconds) {
    // waitpid reports an ended child only once, so the status is kept for later calls.
    if (status_ != -1) {
        return status_;
    }
    if (pid_ <= 0) {
        return status_ = 127;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The body runs before the time is checked, so even a wait of 0 polls once.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (seconds > 0) {
            Sleep(0.02);
        }
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

std::string GameProcess::Errors() const {
    return ReadFileBytes(errorsPath_);
}

void GameProcess::Signal(int signal) {
    // Once the status has been collected the process number may belong to another process.
    if (pid_ > 0 && status_ == -1) {
        kill(pid_, signal);
    }
}

BackgroundCommand::BackgroundCommand(const std::string& command) {
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ > 0) {
        // Set in both parent and child, because either may run first and the group must exist
        // before the destructor signals it.
        setpgid(pid_, pid_);
    }
}

BackgroundCommand::~BackgroundCommand() {
    if (pid_ > 0) {
        // The negative number signals the whole group, so programs started by the shell end with
        // it.
        kill(-pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string RunCommand(const std::string& command) {
    return CommandOutput(command);
}

void Xdotool(const std::string& arguments) {
    RunCommand("xdotool " + arguments + " 2>&1");
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Packs a pixel as 0xRRGGBB, the form ReadGamePalette uses, so the two compare directly. The
// coordinates are not checked and must lie inside the screenshot.
std::uint32_t Screenshot::at(int x, int y) const {
    std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return (std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

Screenshot TakeScreenshot(const std::string& name, int x, int y, int width, int height) {
    fs::create_directories(TEVROLIN_SHOTS_DIR);
    std::string png = std::string(TEVROLIN_SHOTS_DIR) + "/" + name + ".png";
    std::string raw = std::string(TEVROLIN_SHOTS_DIR) + "/" + name + ".rgb";
    std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                       std::to_string(x) + "+" + std::to_string(y);
    RunCommand("import -window root -crop " + crop + " +repage '" + png +
               "' 2>/dev/null && convert '" + png + "' -depth 8 'rgb:" + raw + "' 2>/dev/null");
    Screenshot shot;
    shot.rgb.clear();
    std::string bytes = ReadFileBytes(raw);
    // Removed so that a later shot of the same name cannot pick up these bytes if its own command
    // fails; the PNG stays for viewing.
    fs::remove(raw);
    // Three bytes a pixel: 640 x 480 must give 921600. Any other size, as when a tool failed or
    // the crop left the screen, returns a shot without pixels.
    if (bytes.size() == std::size_t(width) * std::size_t(height) * 3u) {
        shot.width = width;
        shot.height = height;
        shot.rgb.assign(bytes.begin(), bytes.end());
    }
    return shot;
}

Screenshot GamePixels(const Screenshot& shot, int placeX, int placeY, int placeWidth,
                      int placeHeight) {
    Screenshot game;
    if (shot.width == 0 || placeWidth <= 0 || placeHeight <= 0) {
        return game;
    }
    game.width = 640;
    game.height = 480;
    game.rgb.resize(640u * 480u * 3u);
    for (int y = 0; y < 480; ++y) {
        // Samples the middle of each game pixel's area. At a placed width of 1280, columns 0 and 1
        // read offsets 1 and 3; at 640, each column reads its own.
        int sy = placeY + (2 * y + 1) * placeHeight / 960;
        for (int x = 0; x < 640; ++x) {
            int sx = placeX + (2 * x + 1) * placeWidth / 1280;
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) {
                // Parts of the picture outside the screenshot stay black.
                continue;
            }
            std::size_t from = (std::size_t(sy) * std::size_t(shot.width) + std::size_t(sx)) * 3;
            std::size_t to = (std::size_t(y) * 640u + std::size_t(x)) * 3;
            for (int k = 0; k < 3; ++k) {
                game.rgb[to + std::size_t(k)] = shot.rgb[from + std::size_t(k)];
            }
        }
    }
    return game;
}

std::array<std::uint32_t, 256> ReadGamePalette(const std::string& pcxPath) {
    std::array<std::uint32_t, 256> palette{};
    std::string bytes = ReadFileBytes(pcxPath);
    if (bytes.size() >= 768) {
        // The palette is the last 768 bytes of a 256-colour PCX file, read as unsigned so that
        // values above 127 survive the shifts.
        const auto* table =
            reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 768);
        for (int i = 0; i < 256; ++i) {
            palette[i] = (std::uint32_t(table[3 * i]) << 16) |
                         (std::uint32_t(table[3 * i + 1]) << 8) | table[3 * i + 2];
        }
    }
    // Entries 0 and 255 are black and white whatever the file holds.
    palette[0] = 0x000000;
    palette[255] = 0xFFFFFF;
    return palette;
}

void AsAnOrdinaryUser() {
    if (geteuid() == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(125);
        }
    }
}

namespace {

// Whether a user who is neither owner nor group may pass through every directory from the
// root down to this one.
bool OthersMayReach(const fs::path& directory) {
    for (fs::path at = directory; !at.empty(); at = at.parent_path()) {
        std::error_code error;
        fs::perms perms = fs::status(at, error).permissions();
        if (error || (perms & fs::perms::others_exec) == fs::perms::none) {
            return false;
        }
        // The parent of the root is the root itself, so without this the loop would not end.
        if (at == at.root_path()) {
            break;
        }
    }
    return true;
}

} // namespace

// Returns the program itself when not running as root. As root it returns a copy inside the
// directory that others may run, or an empty string when they cannot reach it, which the caller
// must check.
std::string ProgramForAnOrdinaryUser(const std::string& program, const std::string& directory) {
    if (geteuid() != 0) {
        return program;
    }
    const fs::perms openToAll = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    // Done before the check below, which tests this directory as well as its parents.
    fs::permissions(directory, openToAll);
    if (!OthersMayReach(fs::absolute(directory))) {
        return "";
    }
    const std::string copy = directory + "/" + fs::path(program).filename().string();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, openToAll);
    return copy;
}

// Returns the exit status, or -1 when the window never appeared or the program still runs ten
// seconds after Esc. The callback runs while the game is still being played.
int PlayAndEsc(GameProcess& game, double seconds, const std::function<void()>& during) {
    if (game.WaitForWindow(15).empty()) {
        ADD_FAILURE() << "the game window never appeared: " << game.Errors();
        return -1;
    }
    Sleep(seconds);
    if (during) {
        during();
    }
    Xdotool("mousemove 320 240");
    Sleep(0.2);
    Xdotool("key Escape");
    return game.WaitForExit(10);
}
