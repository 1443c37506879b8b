// A headless Wayland compositor (sway on pixman, outputs side by side, XWayland beside it) for
// running the real program as a Wayland desktop's player does: input through a virtual pointer
// and keyboard, screenshots with grim. sway refuses to run as root, so under root it runs as
// nobody, in a directory of its own that every user can reach.
#pragma once

#include "tests/e2e/e2e_support.h"

#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct OutputRect {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class WaylandHost {
public:
    WaylandHost() = default;
    ~WaylandHost();
    WaylandHost(const WaylandHost&) = delete;
    WaylandHost& operator=(const WaylandHost&) = delete;

    // Starts the compositor with outputs of these sizes, left to right; false (with the
    // reason in why()) when it cannot run here.
    bool Start(const std::vector<std::pair<int, int>>& outputs);
    const std::string& why() const { return why_; }
    const std::vector<OutputRect>& outputs() const { return outputs_; }

    // Copies the program and a data directory where the compositor's user can reach them
    // (the checkout may lie in a folder only its owner can enter): the copy's path, with the
    // data in "game" beside it; "" when they cannot be given to that user.
    std::string PlayerCopy(const std::string& program, const std::string& data) const;
    std::string PlayerDirectory() const { return top_ + "/game"; }

    // Sets the environment of a program (and its user: the compositor's) started in this session:
    // native Wayland alone, or XWayland as GNOME and KDE sessions give it (DISPLAY beside
    // WAYLAND_DISPLAY).
    std::function<void()> Environment(bool throughXWayland) const;

    // The compositor's answer to an IPC command (swaymsg's arguments), as JSON text.
    std::string Message(const std::string& arguments) const;
    // The rectangle of the game's window in the layout; width 0 when it has none.
    OutputRect GameWindow() const;
    // Whether the game's window is full screen on its output.
    bool GameFullScreen() const;
    // Whether the workspace with the keyboard focus is on this output.
    bool FocusedOn(const std::string& output) const;

    // The virtual devices' actions (see wayland_input.cpp), done in order; whether they were.
    bool Input(const std::string& actions) const;
    // The pointer to a point of the layout, as a tablet or a VM's pointer puts it.
    void MoveTo(int x, int y) const;
    // Alt+Enter, and the Esc key pressed and released.
    void AltEnter() const;
    void Escape() const;
    // A command line of pointer actions to run in the background (a clicker).
    std::string InputCommand(const std::string& actions) const;

    // A screenshot of a part of the layout, kept as <shots dir>/<name>.png too unless the
    // name is empty (a screenshot taken again and again while waiting).
    Screenshot Shot(const std::string& name, int x, int y, int width, int height) const;

private:
    std::string Environ() const;
    bool StartInput();

    pid_t pid_ = -1;
    pid_t inputPid_ = -1;
    std::FILE* actions_ = nullptr;
    std::FILE* answers_ = nullptr;
    std::string top_;
    std::string runtime_;
    std::string socket_;
    std::string ipc_;
    std::string xDisplay_;
    std::string why_;
    std::vector<OutputRect> outputs_;
};
