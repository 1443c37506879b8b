// What some tests need of the system they run on, asked of that system: each test says what it
// needs with SKIP_WITHOUT, and where the system lacks it the test is skipped with the reason.
// Every test file is built for every platform (Linux, ARM, Windows under Wine, WebAssembly
// under node); this is the one place that knows what each of them can do.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

enum class Ability {
    Fifos,          // mkfifo makes a FIFO
    Fork,           // a child process that is a copy of the test
    FileSizeLimit,  // RLIMIT_FSIZE, held in a child process
    HardLinks,      // a second name of a file
    SymbolicLinks,  // a link to another path
    Devices,        // /dev/zero and /dev/null
    CapturedStderr, // standard error read back through its file descriptor
    Shell,          // a POSIX shell that starts other programs (the scripts, ImageMagick)
};

namespace abilities_detail {

inline std::string Failed(const char* what, const std::error_code& error) {
    return std::string(what) + " failed here: " + error.message();
}

// Runs a probe in a new directory of this process's own under the system's temporary
// directory (test programs run side by side).
template <typename Probe> std::string InScratchDirectory(Probe probe) {
    namespace fs = std::filesystem;
    std::error_code error;
#if defined(_WIN32)
    int process = _getpid();
#else
    int process = getpid();
#endif
    fs::path scratch =
        fs::temp_directory_path(error) / ("tevrolin-ability-probe-" + std::to_string(process));
    fs::remove_all(scratch, error);
    fs::create_directories(scratch, error);
    if (error) {
        return Failed("making a scratch directory", error);
    }
    std::string reason = probe(scratch);
    fs::remove_all(scratch, error);
    return reason;
}

inline std::string Probe(Ability ability) {
    namespace fs = std::filesystem;
    switch (ability) {
    case Ability::Fifos:
#if defined(_WIN32)
        return "Windows has no FIFOs";
#else
        return InScratchDirectory([](const fs::path& at) -> std::string {
            std::string fifo = (at / "fifo").string();
            struct stat status {};
            if (mkfifo(fifo.c_str(), 0644) != 0) {
                return std::string("mkfifo failed here: ") + std::strerror(errno);
            }
            if (lstat(fifo.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
                return "mkfifo makes no FIFO here (this file system has none)";
            }
            return "";
        });
#endif
    case Ability::Fork:
#if defined(_WIN32)
        return "Windows has no fork";
#else
    {
        pid_t child = fork();
        if (child == 0) {
            _exit(0);
        }
        if (child < 0) {
            return std::string("fork failed here: ") + std::strerror(errno);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return "";
    }
#endif
    case Ability::FileSizeLimit:
#if defined(_WIN32)
        return "Windows has no file-size limit (RLIMIT_FSIZE)";
#else
    {
        std::string noFork = Probe(Ability::Fork);
        return noFork.empty() ? "" : "a file-size limit is held in a child process: " + noFork;
    }
#endif
    case Ability::HardLinks:
        return InScratchDirectory([](const fs::path& at) -> std::string {
            std::error_code error;
            std::FILE* file = std::fopen((at / "file").string().c_str(), "w");
            if (file != nullptr) {
                std::fclose(file);
            }
            fs::create_hard_link(at / "file", at / "second", error);
            return error ? Failed("a hard link", error) : "";
        });
    case Ability::SymbolicLinks:
        return InScratchDirectory([](const fs::path& at) -> std::string {
            std::error_code error;
            fs::create_symlink("elsewhere", at / "link", error);
            return error ? Failed("a symbolic link", error) : "";
        });
    case Ability::Devices:
        for (const char* device : {"/dev/zero", "/dev/null"}) {
            std::error_code error;
            if (!fs::is_character_file(device, error)) {
                return std::string("there is no character device ") + device + " here";
            }
        }
        return "";
    case Ability::CapturedStderr: {
#if defined(_WIN32)
        int copy = _dup(2);
#else
        int copy = dup(2);
#endif
        if (copy < 0) {
            return std::string("standard error cannot be duplicated to capture it: ") +
                   std::strerror(errno);
        }
#if defined(_WIN32)
        _close(copy);
#else
        close(copy);
#endif
        return "";
    }
    case Ability::Shell:
#if defined(_WIN32)
        return "Windows has no POSIX shell to run the scripts and other programs";
#else
    {
        std::FILE* pipe = popen("echo started", "r");
        if (pipe == nullptr) {
            return std::string("no other program can be started here: ") + std::strerror(errno);
        }
        char line[16] = {};
        bool started =
            std::fgets(line, sizeof line, pipe) != nullptr && std::strcmp(line, "started\n") == 0;
        pclose(pipe);
        return started ? "" : "the shell started here runs nothing";
    }
#endif
    }
    return "unknown ability";
}

} // namespace abilities_detail

// Why the system lacks the ability, or nullptr where it has it; each is asked once.
inline const char* Lacks(Ability ability) {
    static std::string reasons[8];
    static bool asked[8] = {};
    auto index = static_cast<std::size_t>(ability);
    if (!asked[index]) {
        reasons[index] = abilities_detail::Probe(ability);
        asked[index] = true;
    }
    return reasons[index].empty() ? nullptr : reasons[index].c_str();
}

// Makes a FIFO where the system has them (see Ability::Fifos); false elsewhere.
inline bool MakeFifo(const std::filesystem::path& path) {
#if defined(_WIN32)
    (void)path;
    return false;
#else
    return mkfifo(path.c_str(), 0644) == 0;
#endif
}

// Skips the current test, with the reason, where the system lacks the ability.
#define SKIP_WITHOUT(ability)                                                                      \
    if (const char* lacking = Lacks(Ability::ability))                                             \
    GTEST_SKIP() << lacking
