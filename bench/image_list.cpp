// The image list's loader on lists larger than any real one, against the reads it cannot do
// without: a 2 GB list (read up to its first megabyte) against reading that megabyte in 4 KB
// blocks, and a list of 100,000 lines naming a missing file (read up to its 10,000th line)
// against 10,000 failed opens of that file.
#include "bench/ratio_reporter.h"
#include "images/image_store.h"
#include "report/report.h"
#include "tests/support/test_support.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

TempDirectory* Directory;

void MakeLists() {
    Directory = new TempDirectory;
    std::filesystem::resize_file((std::ofstream("huge.txt"), "huge.txt"), 2ull << 30);
    std::ofstream lines("lines.txt", std::ios::binary);
    for (int i = 0; i < 100000; ++i) {
        lines << "3 none.ani\r\n";
    }
}

void ReadMegabyte(benchmark::State& state) {
    unsigned char block[4096];
    for (auto _ : state) {
        std::FILE* file = std::fopen("huge.txt", "rb");
        for (long read = 0; read < MAX_LIST_BYTES; read += long(sizeof block)) {
            benchmark::DoNotOptimize(std::fread(block, 1, sizeof block, file));
        }
        std::fclose(file);
    }
}
BENCHMARK(ReadMegabyte)->Unit(benchmark::kMillisecond);

void LoadHugeList(benchmark::State& state) {
    for (auto _ : state) {
        StartReport();
        LoadImageList("huge.txt");
    }
}
BENCHMARK(LoadHugeList)->Unit(benchmark::kMillisecond);

void OpenMissing(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < MAX_LIST_LINES; ++i) {
            benchmark::DoNotOptimize(std::fopen("none.ani", "rb"));
        }
    }
}
BENCHMARK(OpenMissing)->Unit(benchmark::kMillisecond);

void LoadLongList(benchmark::State& state) {
    for (auto _ : state) {
        StartReport();
        LoadImageList("lines.txt");
    }
    state.counters["report bytes"] = double(ReadReport().size());
}
BENCHMARK(LoadLongList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    MakeLists();
    int result = RunWithRatios(argc, argv,
                               {{"LoadHugeList", "ReadMegabyte"}, {"LoadLongList", "OpenMissing"}});
    CloseReport();
    delete Directory;
    return result;
}
