#include "platform/sdl/sdl_ending.h"

#include "platform/emulated/emulated.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t EndRequested;
bool Lost;

void OnEndSignal(int) {
    EndRequested = 1;
}

// Xlib tells of a dead connection here and then calls the exit handler, which by default
// ends the process; ours returns instead, and Xlib's calls on that display fail from then on.
int OnConnectionLost(Display*) {
    if (!Lost) {
        std::fprintf(stderr, "tevrolin: the connection to the X server was lost; the run ends.\n");
    }
    Lost = true;
    EndRequested = 1;
    EmulatedLoseSurfaces();
    return 0;
}

void KeepRunning(Display*, void*) {}

} // namespace

// The four are held back while their handlers are set, so that one arriving in between
// waits for its handler instead of meeting the default that ends the process.
void SdlWatchSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

void SdlWatchDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    XSetIOErrorHandler(OnConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
}

bool SdlTakeEndRequest() {
    if (EndRequested == 0) {
        return false;
    }
    EndRequested = 0;
    return true;
}

bool SdlDisplayLost() {
    return Lost;
}
