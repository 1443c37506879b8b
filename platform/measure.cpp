#include "platform/measure.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Figures {
    bool checked = false;
    std::string file;
    std::string path = "none";
    long long firstPresent = 0;
    long long lastPresent = 0;
    long long presents = 0;
};

Figures Run;

// Nanoseconds since the epoch: the script compares them with its own clock.
long long WallClock() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

bool Wanted() {
    if (!Run.checked) {
        Run.checked = true;
        const char* file = std::getenv("TEVROLIN_MEASURE");
        Run.file = file != nullptr ? file : "";
    }
    return !Run.file.empty();
}

// Written beside and renamed over, so that a reader never sees half a file.
void Write() {
    std::string partial = Run.file + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "path %s\nfirst-present %lld\npresents %lld %lld\n", Run.path.c_str(),
                 Run.firstPresent, Run.presents, Run.lastPresent);
    bool written = std::fclose(out) == 0;
    if (written) {
#if defined(_WIN32)
        // Windows renames over no existing file.
        std::remove(Run.file.c_str());
#endif
        std::rename(partial.c_str(), Run.file.c_str());
    }
}

} // namespace

void MeasurePresentPath(const char* path) {
    if (Wanted()) {
        Run.path = path;
        Write();
    }
}

void MeasurePresented() {
    if (!Wanted()) {
        return;
    }
    Run.lastPresent = WallClock();
    Run.presents += 1;
    if (Run.presents == 1) {
        Run.firstPresent = Run.lastPresent;
    }
    if (Run.presents % 60 == 1) {
        Write();
    }
}
