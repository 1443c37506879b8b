// Every fuzzing process (also each job and worker libFuzzer starts) works in a directory of
// its own, in memory where the system has it, so that the files one input writes are never
// another process's. libFuzzer reads and writes its corpus and findings after that change of
// directory, so the paths of the command line are made absolute first.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string OwnDirectory;

void RemoveOwnDirectory() {
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(OwnDirectory, ignored);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Flags whose value is a path, and plain arguments (corpus directories and inputs).
std::string Absolute(const std::string& arg, const fs::path& start) {
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                             "-merge_control_file=", "-features_dir=", "-seed_inputs="}) {
        if (StartsWith(arg, flag)) {
            std::string value = arg.substr(std::string(flag).size());
            bool directory = !value.empty() && value.back() == '/';
            if (value.empty() || value.find(',') != std::string::npos) {
                return arg;
            }
            std::string absolute = (start / value).lexically_normal().string();
            if (directory && absolute.back() != '/') {
                absolute += '/';
            }
            return flag + absolute;
        }
    }
    if (!arg.empty() && arg[0] != '-') {
        return (start / arg).lexically_normal().string();
    }
    return arg;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    fs::path start = fs::current_path();
    bool prefixGiven = false;
    bool startsOthers = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        prefixGiven = prefixGiven || StartsWith(arg, "-artifact_prefix=");
        startsOthers = startsOthers || StartsWith(arg, "-jobs=") || StartsWith(arg, "-workers=") ||
                       StartsWith(arg, "-fork=");
        args.push_back(i == 0 ? arg : Absolute(arg, start));
    }
    if (!prefixGiven) {
        args.push_back("-artifact_prefix=" + start.string() + "/");
    }
    for (std::string& arg : args) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
    // A process that only starts and watches the others runs no input and keeps its logs here.
    if (startsOthers) {
        return 0;
    }
    fs::path base = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0
                        ? fs::path("/dev/shm")
                        : fs::temp_directory_path();
    std::string name = fs::path(args[0]).filename().string();
    std::string pattern = (base / ("tevrolin-" + name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 0;
    }
    OwnDirectory = pattern;
    fs::current_path(OwnDirectory);
    std::atexit(RemoveOwnDirectory);
    return 0;
}
