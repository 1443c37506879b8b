/*
 * Runs a private sway compositor with headless outputs, in which tests can start the game, drive
 * it and photograph it. Start must succeed first: it writes the configuration, launches sway,
 * waits for its sockets and X display, and has StartInput launch one input client. Actions then go
 * to that client through a pipe and are answered line by line, window state is read from swaymsg's
 * JSON, and pictures come from grim. When the tests run as root, sway runs as nobody, so
 * PlayerCopy and Environment prepare the game for that user too.
 */
#include "tests/e2e/wayland_host.h"

#include "tests/support/test_support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The user sway runs as when the tests run as root.
constexpr uid_t NOBODY = 65534;
// The setpriv call in Start spells both numbers out as text, so they must change together.
constexpr gid_t NOGROUP = 65534;

// The shell prints where it found the program and nothing if it did not. A full path works as well
// as a bare name.
bool Installed(const std::string& program) {
    return !CommandOutput("command -v " + program + " 2>/dev/null").empty();
}

// Makes one shell word of text with spaces, such as "0,0 640x480". The text must hold no single
// quote itself.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The first file of the directory whose name starts so and does not end so.
std::string FindEntry(const std::string& directory, const std::string& start,
                      const std::string& notEnd) {
    // With an error code, a directory that cannot be opened gives an empty range instead of an
    // exception, and the result is "".
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename();
        if (name.starts_with(start) && !name.ends_with(notEnd)) {
            return entry.path();
        }
    }
    return "";
}

// The 4 steps over two quotes, a colon and a space: in "x": 12 the number starts at 1 + 4 = 5. A
// missing key gives 0, the same as a real 0.
int NumberAfter(const std::string& text, std::size_t from, const std::string& key) {
    std::size_t at = text.find("\"" + key + "\": ", from);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size() + 4);
}

// The objects of a JSON array, as texts, one level deep.
std::vector<std::string> ArrayObjects(const std::string& json) {
    // Depth counts open braces, and an object is cut out when it returns to 0: [{"a": {"b": 1}},
    // {"c": 2}] gives two texts, the first with its inner object. Braces inside strings are not
    // counted.
    std::vector<std::string> objects;
    int depth = 0;
    std::size_t start = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            inString = !(c == '"' && json[i - 1] != '\\');
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' && depth++ == 0) {
            start = i;
        } else if (c == '}' && --depth == 0) {
            objects.push_back(json.substr(start, i - start + 1));
        }
    }
    return objects;
}

} // namespace

WaylandHost::~WaylandHost() {
    // Closing the actions is the client's end of input, on which it leaves its loop. It goes
    // before sway, so that it can still take leave of the compositor.
    if (actions_ != nullptr) {
        std::fclose(actions_);
        std::fclose(answers_);
        waitpid(inputPid_, nullptr, 0);
    }
    // Start sets the pid to -1 once sway has ended by itself, and kill with -1 would signal every
    // process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!top_.empty()) {
        std::error_code error;
        fs::remove_all(top_, error);
    }
}

bool WaylandHost::Start(const std::vector<std::pair<int, int>>& outputs) {
    // Checked before anything is made, so a machine without the tools gets a plain reason in why_.
    for (const char* program : {"sway", "swaymsg", "grim", TEVROLIN_WAYLAND_INPUT}) {
        if (!Installed(program)) {
            why_ = std::string(program) + " is not installed";
            return false;
        }
    }
    char name[] = "/tmp/tevrolin-wayland-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        why_ = "no directory for the compositor";
        return false;
    }
    top_ = name;
    runtime_ = top_ + "/run";
    std::string out = top_ + "/out";
    bool root = geteuid() == 0;
    fs::create_directory(runtime_);
    fs::create_directory(out);
    // mkdtemp makes a directory only its owner can enter. Nobody must pass through it to the
    // configuration and the game, while the runtime directory stays private to sway's user.
    chmod(top_.c_str(), 0755);
    chmod(runtime_.c_str(), 0700);
    if (root && (chown(runtime_.c_str(), NOBODY, NOGROUP) != 0 ||
                 chown(out.c_str(), NOBODY, NOGROUP) != 0)) {
        why_ = "cannot give the compositor's directories to nobody";
        return false;
    }
    std::ofstream config(top_ + "/config");
    int x = 0;
    int height = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Outputs stand side by side from the left: 640x480 and 1280x1024 become HEADLESS-1 at x 0
        // and HEADLESS-2 at x 640. The names must be those wlroots gives its headless outputs,
        // counted from 1.
        OutputRect rect{"HEADLESS-" + std::to_string(i + 1), x, 0, outputs[i].first,
                        outputs[i].second};
        config << "output " << rect.name << " resolution " << rect.width << "x" << rect.height
               << " position " << rect.x << " 0\n";
        outputs_.push_back(rect);
        x += rect.width;
        height = std::max(height, rect.height);
    }
    // The exec line is how the X display gets out: sway's own shell writes its DISPLAY to a file
    // that the loop below reads.
    config << "default_border none\ndefault_floating_border none\nfocus_follows_mouse yes\n"
              "xwayland enable\nexec sh -c 'echo \"$DISPLAY\" > "
           << out << "/display'\n";
    // Closed before the fork, so that the whole text is on disk when sway reads it.
    config.close();
    chmod((top_ + "/config").c_str(), 0644);

    // This is sway's whole environment, so no display or session of the test run reaches it. The
    // headless backend and pixman need neither a screen nor a graphics card.
    std::vector<std::string> environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "HOME=" + top_,
        "XDG_RUNTIME_DIR=" + runtime_,
        "WLR_BACKENDS=headless",
        "WLR_RENDERER=pixman",
        "WLR_LIBINPUT_NO_DEVICES=1",
        "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs.size()),
    };
    std::string configPath = top_ + "/config";
    std::string logPath = top_ + "/sway.log";
    pid_ = fork();
    if (pid_ == 0) {
        std::FILE* log = std::freopen(logPath.c_str(), "w", stderr);
        (void)log;
        // The pointers lead into the strings of environment, which must not change before the
        // exec.
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        // setpriv changes the user and then becomes sway in the same process, so pid_ is sway's
        // own either way.
        if (root) {
            execle("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534",
                   "--clear-groups", "sway", "-c", configPath.c_str(), static_cast<char*>(nullptr),
                   envp.data());
        } else {
            execle("/usr/bin/sway", "sway", "-c", configPath.c_str(), static_cast<char*>(nullptr),
                   envp.data());
        }
        // Reached only if the exec failed. _exit keeps the child from running the test program's
        // own exit handlers.
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        socket_ = FindEntry(runtime_, "wayland-", ".lock");
        ipc_ = FindEntry(runtime_, "sway-ipc.", ".lock");
        xDisplay_ = ReadFileBytes(out + "/display");
        while (!xDisplay_.empty() && xDisplay_.back() == '\n') {
            xDisplay_.pop_back();
        }
        // The three appear in no fixed order and all are needed: one for Wayland clients, one for
        // swaymsg, one for games run through XWayland.
        if (!socket_.empty() && !ipc_.empty() && !xDisplay_.empty()) {
            return StartInput();
        }
        // Sway has ended early: there is no use in waiting out the 30 s, and its log gives the
        // reason.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        Sleep(0.05);
    }
    why_ = "sway did not start: " + ReadFileBytes(logPath);
    return false;
}

// One client for the whole session, fed a line of actions at a time.
bool WaylandHost::StartInput() {
    int toInput[2];
    int fromInput[2];
    if (pipe(toInput) != 0 || pipe(fromInput) != 0) {
        why_ = "no pipe to the input client";
        return false;
    }
    std::string runtime = runtime_;
    std::string socket = socket_;
    inputPid_ = fork();
    if (inputPid_ == 0) {
        dup2(toInput[0], STDIN_FILENO);
        dup2(fromInput[1], STDOUT_FILENO);
        // If the client kept the writing end of its own input, it would never see that input end.
        close(toInput[1]);
        close(fromInput[0]);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        execl(TEVROLIN_WAYLAND_INPUT, TEVROLIN_WAYLAND_INPUT, "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops the client's ends, so that reading an answer from a client that has died
    // meets the end of the pipe instead of waiting for ever.
    close(toInput[0]);
    close(fromInput[1]);
    actions_ = fdopen(toInput[1], "w");
    answers_ = fdopen(fromInput[0], "r");
    // An action that does nothing: its "done" shows that the client has connected and made its
    // pointer and keyboard.
    if (Input("wait 0")) {
        return true;
    }
    why_ = "the virtual pointer and keyboard cannot be made";
    return false;
}

// Puts the program and its data under top_, where nobody can reach them, and returns the program's
// path, or "" if the files could not be given to nobody. Overwriting lets it be called again.
std::string WaylandHost::PlayerCopy(const std::string& program, const std::string& data) const {
    std::string copy = top_ + "/" + fs::path(program).filename().string();
    std::string directory = top_ + "/game";
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    fs::create_directory(directory);
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), directory / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
            if (geteuid() == 0 &&
                chown((directory / entry.path().filename()).c_str(), NOBODY, NOGROUP) != 0) {
                return "";
            }
        }
    }
    if (geteuid() == 0 && chown(directory.c_str(), NOBODY, NOGROUP) != 0) {
        return "";
    }
    return copy;
}

// The closure changes the user and environment of whichever process calls it, so it belongs in the
// game's process, not the test's. It holds copies of the strings and does not need this object.
std::function<void()> WaylandHost::Environment(bool throughXWayland) const {
    std::string runtime = runtime_;
    std::string socket = fs::path(socket_).filename();
    std::string display = xDisplay_;
    return [=] {
        // The compositor's XWayland takes clients of its own user only.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NOGROUP) != 0 || setuid(NOBODY) != 0)) {
            _exit(126);
        }
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        throughXWayland ? setenv("DISPLAY", display.c_str(), 1) : unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    };
}

// Ends in a space, so that a command can follow directly.
std::string WaylandHost::Environ() const {
    return "env XDG_RUNTIME_DIR=" + Quoted(runtime_) + " WAYLAND_DISPLAY=" + Quoted(socket_) + " ";
}

// Errors come back in the same text as answers. Searches for a JSON key then find nothing, and the
// callers report no window or no focus.
std::string WaylandHost::Message(const std::string& arguments) const {
    return CommandOutput("swaymsg -s " + Quoted(ipc_) + " " + arguments + " 2>&1");
}

OutputRect WaylandHost::GameWindow() const {
    std::string tree = Message("-t get_tree");
    OutputRect rect;
    std::size_t name = tree.find("\"name\": \"Tevrolin\"");
    // A node's rect stands before its name in the tree, so the search runs backwards from the
    // name. The opening quote in the pattern keeps out keys that merely end in rect.
    std::size_t at = name == std::string::npos ? name : tree.rfind("\"rect\": {", name);
    if (at != std::string::npos) {
        rect.name = "Tevrolin";
        rect.x = NumberAfter(tree, at, "x");
        rect.y = NumberAfter(tree, at, "y");
        rect.width = NumberAfter(tree, at, "width");
        rect.height = NumberAfter(tree, at, "height");
    }
    return rect;
}

bool WaylandHost::GameFullScreen() const {
    std::string tree = Message("-t get_tree");
    std::size_t name = tree.find("\"name\": \"Tevrolin\"");
    // Here the search runs forwards, as the mode follows the name. Sway's 1 is full screen on one
    // output; a missing key counts as 0.
    return name != std::string::npos && NumberAfter(tree, name, "fullscreen_mode") == 1;
}

bool WaylandHost::FocusedOn(const std::string& output) const {
    // Cut into objects first, so that the focus found belongs to the named output and not to a
    // neighbour.
    for (const std::string& object : ArrayObjects(Message("-t get_outputs"))) {
        if (object.find("\"name\": \"" + output + "\"") != std::string::npos) {
            return object.find("\"focused\": true") != std::string::npos;
        }
    }
    return false;
}

// A shell command for a client of its own, apart from the session's. The actions are left unquoted
// so that the shell splits them into words.
std::string WaylandHost::InputCommand(const std::string& actions) const {
    return Environ() + TEVROLIN_WAYLAND_INPUT + " " + actions;
}

// Returns once the compositor has the actions. Without the flush the line could stay in the buffer
// while fgets waits for its answer. Actions must be a single line: two would bring two answers and
// leave later calls one behind.
bool WaylandHost::Input(const std::string& actions) const {
    char answer[64] = "";
    return actions_ != nullptr && std::fprintf(actions_, "%s\n", actions.c_str()) > 0 &&
           std::fflush(actions_) == 0 && std::fgets(answer, sizeof answer, answers_) != nullptr &&
           std::strcmp(answer, "done\n") == 0;
}

void WaylandHost::MoveTo(int x, int y) const {
    int width = 0;
    int height = 0;
    // The pointer's place is given relative to the whole layout: 640x480 beside 1280x1024 is
    // 1920x1024, so (700, 100) falls 60 pixels into the second output.
    for (const OutputRect& output : outputs_) {
        width = std::max(width, output.x + output.width);
        height = std::max(height, output.y + output.height);
    }
    Input("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
          " " + std::to_string(height) + " wait 20");
}

// Linux input codes: 1 Esc, 28 Enter, 56 the left Alt.
void WaylandHost::AltEnter() const {
    // Alt goes down before Enter and comes up after it, so that Enter counts as Alt+Enter both
    // when pressed and when released.
    Input("press 56 wait 30 press 28 wait 60 release 28 wait 30 release 56 wait 30");
}

void WaylandHost::Escape() const {
    Input("press 1 wait 120 release 1 wait 30");
}

Screenshot WaylandHost::Shot(const std::string& name, int x, int y, int width, int height) const {
    fs::create_directories(TEVROLIN_SHOTS_DIR);
    std::string base = std::string(TEVROLIN_SHOTS_DIR) + "/" + (name.empty() ? "wayland" : name);
    std::string geometry = std::to_string(x) + "," + std::to_string(y) + " " +
                           std::to_string(width) + "x" + std::to_string(height);
    CommandOutput(Environ() + "grim -t ppm -g " + Quoted(geometry) + " " + Quoted(base + ".ppm") +
                  " 2>&1");
    std::string bytes = ReadFileBytes(base + ".ppm");
    if (!name.empty()) {
        // Only a named shot is kept as a PNG. A missing convert does no harm, since the pixels
        // come from the PPM already read.
        CommandOutput("convert " + Quoted(base + ".ppm") + " " + Quoted(base + ".png") +
                      " 2>/dev/null");
    }
    // Removed so that a later grim that fails cannot be answered with this picture.
    fs::remove(base + ".ppm");
    Screenshot shot;
    std::istringstream header(bytes);
    std::string magic;
    int w = 0;
    int h = 0;
    int most = 0;
    header >> magic >> w >> h >> most;
    // One white-space byte parts the header from the pixels: after "P6\n640 480\n255" the position
    // is 14, so they start at 15. With no file the position is -1 and the empty magic fails the
    // test below.
    std::size_t start = std::size_t(header.tellg()) + 1;
    // A wrong size or a cut-off file leaves the shot as constructed; 640x480 needs 921600 bytes
    // after the header.
    if (magic == "P6" && most == 255 && w == width && h == height &&
        bytes.size() >= start + std::size_t(w) * std::size_t(h) * 3u) {
        shot.width = w;
        shot.height = h;
        shot.rgb.assign(bytes.begin() + std::ptrdiff_t(start), bytes.end());
    }
    return shot;
}
