/*
 * Puts the process back to a known state around each test and fails a test that leaves it changed.
 * RecordStartValues copies the raw bytes of the globals listed in one table. Before a test the
 * listener resets the subsystems, compares the table's globals with those copies, and then takes a
 * ProcessState snapshot. After the test it resets again, takes a second snapshot, and reports and
 * undoes what differs from the first. The start values must be recorded before anything alters the
 * globals, because whatever they hold at that moment becomes the standard for the whole run.
 */
#include "tests/support/fresh_state.h"

#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "game/angles.h"
#include "game/game.h"
#include "game/objects.h"
#include "images/image_store.h"
#include "platform/headless.h"
#include "report/report.h"
#include "text/font.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

extern char** environ;

// Windows has neither POSIX signal actions, setenv nor /proc; there only the directory and
// the environment are kept.
#if defined(_WIN32)
#define TEVROLIN_POSIX_PROCESS 0
namespace {
void SetVariable(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}
void UnsetVariable(const std::string& name) {
    // An empty value makes _putenv_s remove the variable.
    _putenv_s(name.c_str(), "");
}
} // namespace
#else
#define TEVROLIN_POSIX_PROCESS 1
namespace {
void SetVariable(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}
void UnsetVariable(const std::string& name) {
    unsetenv(name.c_str());
}
} // namespace
#endif

// A new subsystem needs its reset called here and its globals added to the Globals table. The
// check before each test sees only globals that the table lists.
void ResetAllState() {
    HeadlessReset();
    AppReset();
    InputReset();
    DisplayReset();
    ImageStoreReset();
    FontReset();
    GameReset();
    ReportReset();
}

namespace {

const char FRESH_STATE_LINE[] = "[ fresh    ] every test starts from the start values";

// The address is that of the global itself, so for a pointer the checked bytes are the pointer's
// own and not those it points to.
struct Global {
    const char* name;
    const void* address;
    std::size_t size;
};

// sizeof is taken from the declared type, so an array is covered whole when its header declares it
// with its bounds.
#define GLOBAL(name)                                                                               \
    { #name, &(name), sizeof(name) }

// The game's globals, by subsystem; a reset that misses one shows here.
const Global Globals[] = {
    // app
    GLOBAL(ScrollOffset),
    GLOBAL(DisplaySetUpFailed),
    GLOBAL(KeyStates),
    GLOBAL(MouseX),
    GLOBAL(MouseY),
    GLOBAL(LeftButton),
    GLOBAL(QuitRequested),
    // display
    GLOBAL(MainWindow),
    GLOBAL(DirectDrawObject),
    GLOBAL(PrimarySurface),
    GLOBAL(BackSurface),
    GLOBAL(BackBits),
    GLOBAL(Pitch),
    GLOBAL(RowOffset),
    GLOBAL(StartTime),
    GLOBAL(FrameCount),
    GLOBAL(DisplayComplete),
    GLOBAL(FailedLocks),
    // images
    GLOBAL(SpriteArena),
    GLOBAL(ArenaUsed),
    GLOBAL(PageFrameCount),
    GLOBAL(FrameTable),
    GLOBAL(BackgroundOffset),
    GLOBAL(PcxPalette),
    // text
    GLOBAL(HangulFont),
    GLOBAL(EnglishFont),
    GLOBAL(GlyphBuffer),
    // game
    GLOBAL(SinTable),
    GLOBAL(CosTable),
    GLOBAL(Player),
    GLOBAL(Lives),
    GLOBAL(Score),
    GLOBAL(Enemy),
    GLOBAL(Bullet),
    GLOBAL(Particle),
    GLOBAL(RandomState),
    GLOBAL(BulletSlots),
    GLOBAL(ParticleSlots),
    GLOBAL(LastSpawnTime),
};

#undef GLOBAL

// Entry i holds the bytes of Globals[i]; both are walked by the same index. It is empty until
// RecordStartValues runs.
std::vector<std::vector<unsigned char>> StartValues;

std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    // getcwd fails when the path does not fit the buffer or the directory is gone. The result is
    // then empty, and a later chdir to that empty path fails, which RestoreFrom reports.
    return getcwd(buffer.data(), buffer.size()) != nullptr ? buffer.data() : std::string();
}

std::vector<std::string> Environment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        variables.emplace_back(*entry);
    }
    // Sorted so that two snapshots with the same variables compare equal whatever their order in
    // environ, and so that RestoreEnvironment can use a binary search.
    std::sort(variables.begin(), variables.end());
    return variables;
}

// Works in two passes: the first unsets every entry that is not in wanted exactly as it stands,
// the second sets all the wanted ones. With "A=1" wanted and "A=2" and "B=3" present, A and B are
// both unset, then A is set to 1. wanted must be sorted, as Environment() returns it.
void RestoreEnvironment(const std::vector<std::string>& wanted) {
    // Environment() returns copies, so unsetting variables inside the loop does not disturb the
    // walk.
    for (const std::string& variable : Environment()) {
        if (!std::binary_search(wanted.begin(), wanted.end(), variable)) {
            UnsetVariable(variable.substr(0, variable.find('=')));
        }
    }
    for (const std::string& variable : wanted) {
        // Only the first '=' separates name and value: "A=b=c" gives the name A and the value
        // "b=c".
        std::size_t equals = variable.find('=');
        SetVariable(variable.substr(0, equals), variable.substr(equals + 1));
    }
}

#if TEVROLIN_POSIX_PROCESS
// The C library adds flags of its own when it sets a handler (std::system sets SIGINT's and
// puts it back), so only the flags a program chooses are compared.
bool SameAction(const struct sigaction& a, const struct sigaction& b) {
    constexpr int CHOSEN = SA_SIGINFO | SA_RESTART | SA_NODEFER | SA_RESETHAND | SA_ONSTACK |
                           SA_NOCLDSTOP | SA_NOCLDWAIT;
    if ((a.sa_flags & CHOSEN) != (b.sa_flags & CHOSEN)) {
        return false;
    }
    // SA_SIGINFO tells which of the two handler fields is in use. The flags are already known to
    // agree here, so looking at those of a is enough.
    return (a.sa_flags & SA_SIGINFO) != 0 ? a.sa_sigaction == b.sa_sigaction
                                          : a.sa_handler == b.sa_handler;
}

#endif

// The process's open file descriptors and what each names; empty where /proc is missing.
std::map<int, std::string> OpenFiles() {
    std::map<int, std::string> files;
#if TEVROLIN_POSIX_PROCESS
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr) {
        return files;
    }
    while (const dirent* entry = readdir(listing)) {
        int fd = std::atoi(entry->d_name);
        // Besides "." and "..", the descriptor that opendir itself holds is skipped. It is closed
        // before the function returns and would otherwise appear as an open file in the snapshot.
        if (entry->d_name[0] == '.' || fd == dirfd(listing)) {
            continue;
        }
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        std::vector<char> target(4096);
        // readlink writes no terminating zero, so the string is built from the returned length. A
        // link that cannot be read is still entered, as "?", so its descriptor is not lost from
        // the comparison.
        ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
        files[fd] = length >= 0 ? std::string(target.data(), std::size_t(length)) : "?";
    }
    closedir(listing);
#endif
    return files;
}

// What a test may change in the process and must put back: where it runs, its environment,
// its signal handlers, its blocked signals and its open files.
struct ProcessState {
    std::map<int, std::string> files;
    std::string directory;
    std::vector<std::string> environment;
#if TEVROLIN_POSIX_PROCESS
    std::vector<struct sigaction> actions;
    sigset_t blocked;
#endif

    static ProcessState Now() {
        ProcessState state;
        state.files = OpenFiles();
        state.directory = WorkingDirectory();
        state.environment = Environment();
#if TEVROLIN_POSIX_PROCESS
        // Signals count from 1, so entry 0 stays unused. resize zero-fills the entries, so a
        // signal whose action cannot be read holds zeros in both snapshots and compares equal.
        state.actions.resize(NSIG);
        for (int signal = 1; signal < NSIG; ++signal) {
            sigaction(signal, nullptr, &state.actions[std::size_t(signal)]);
        }
        // With a null new set the call only reads the mask, and SIG_SETMASK has no effect.
        sigprocmask(SIG_SETMASK, nullptr, &state.blocked);
#endif
        return state;
    }

    // Says what differs from before, and puts it back.
    std::vector<std::string> RestoreFrom(const ProcessState& before) const {
        // This object is the state found now and before is the earlier one. Each text pushed here
        // completes the sentence "the test left ..." in OnTestEnd.
        std::vector<std::string> changed;
        for (const auto& [fd, name] : files) {
            auto was = before.files.find(fd);
            // Number and name are both compared, because a freed descriptor number is soon reused:
            // if 5 named one file before and names another now, the 5 of now counts as left open.
            if (was == before.files.end() || was->second != name) {
                changed.push_back("file " + std::to_string(fd) + " (" + name + ") open");
                close(fd);
            }
        }
        if (directory != before.directory) {
            changed.push_back("the working directory changed (" + directory + ")");
            if (chdir(before.directory.c_str()) != 0) {
                changed.push_back("the working directory where it cannot be put back");
            }
        }
        if (environment != before.environment) {
            changed.push_back("the environment changed");
            RestoreEnvironment(before.environment);
        }
#if TEVROLIN_POSIX_PROCESS
        for (int signal = 1; signal < NSIG; ++signal) {
            const struct sigaction& was = before.actions[std::size_t(signal)];
            if (!SameAction(actions[std::size_t(signal)], was)) {
                changed.push_back("the handler of signal " + std::to_string(signal) + " changed");
                // Puts back the whole earlier action, including its mask and the flags that
                // SameAction ignores.
                sigaction(signal, &was, nullptr);
            }
        }
        // The mask is compared signal by signal because sigset_t has no comparison of its own. One
        // call restores the whole set, so the loop ends at the first difference and gives one
        // message instead of one per signal.
        for (int signal = 1; signal < NSIG; ++signal) {
            if (sigismember(&blocked, signal) != sigismember(&before.blocked, signal)) {
                changed.push_back("the blocked signals changed");
                sigprocmask(SIG_SETMASK, &before.blocked, nullptr);
                break;
            }
        }
#endif
        return changed;
    }
};

class FreshStateListener : public ::testing::EmptyTestEventListener {
    // scripts/test-whole looks for this line to know that a program runs through this main.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        std::printf("%s\n", FRESH_STATE_LINE);
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        ResetAllState();
        for (const std::string& name : GlobalsOffTheirStartValues()) {
            ADD_FAILURE() << "the reset leaves " << name << " off its start value";
        }
        // Taken after the reset, so that anything the resets themselves change in the process
        // belongs to the baseline and is not blamed on the test.
        before_ = ProcessState::Now();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        // The report and the backend hold files open between calls by design; their resets
        // close them, and whatever is still open then was left open by the test.
        ResetAllState();
        // RestoreFrom also undoes each change, so one test's leftovers do not make the tests after
        // it fail as well.
        for (const std::string& what : ProcessState::Now().RestoreFrom(before_)) {
            ADD_FAILURE() << "the test left " << what;
        }
    }

    ProcessState before_;
};

} // namespace

void RecordStartValues() {
    // Clearing first keeps one entry per global if the values are recorded again.
    StartValues.clear();
    for (const Global& global : Globals) {
        const auto* bytes = static_cast<const unsigned char*>(global.address);
        StartValues.emplace_back(bytes, bytes + global.size);
    }
}

std::vector<std::string> CheckedGlobalNames() {
    std::vector<std::string> names;
    for (const Global& global : Globals) {
        names.emplace_back(global.name);
    }
    return names;
}

void FillGlobals(unsigned char byte) {
    for (const Global& global : Globals) {
        // The table holds const pointers because the checks only read; casting that away requires
        // every listed global to be a non-const object.
        std::memset(const_cast<void*>(global.address), byte, global.size);
    }
}

std::vector<std::string> GlobalsOffTheirStartValues() {
    std::vector<std::string> names;
    // Bounded by the recorded values, so before RecordStartValues has run no name is returned. The
    // comparison is bytewise, so a single differing byte in an array names the whole global.
    for (std::size_t i = 0; i < StartValues.size(); ++i) {
        if (std::memcmp(StartValues[i].data(), Globals[i].address, Globals[i].size) != 0) {
            names.emplace_back(Globals[i].name);
        }
    }
    return names;
}

// The listener list takes ownership of the object, so nothing here deletes it. GoogleTest passes
// end events through its listeners in reverse order, so the last one appended adds its failures
// before the printer reports the result.
void InstallFreshStateListener() {
    // Appended after the printer, so its failures at a test's end are printed with the test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
}
