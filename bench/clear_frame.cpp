// ClearFrame against memset of the same 480 rows (one block of 480 x pitch bytes), at the
// plain pitch of 640 and at a wider one with bytes between the rows.
#include "bench/ratio_reporter.h"
#include "display/display.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

void PointAt(std::vector<unsigned char>& bytes, int pitch) {
    BackBits = bytes.data();
    Pitch = pitch;
    for (int y = 0; y < 480; ++y) {
        RowOffset[y] = y * pitch;
    }
}

void Memset(benchmark::State& state) {
    int pitch = int(state.range(0));
    std::vector<unsigned char> bytes(std::size_t(pitch) * 480);
    unsigned char colour = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), ++colour, bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memset)->Arg(640)->Arg(704);

void Clear(benchmark::State& state) {
    int pitch = int(state.range(0));
    std::vector<unsigned char> bytes(std::size_t(pitch) * 480);
    PointAt(bytes, pitch);
    unsigned char colour = 0;
    for (auto _ : state) {
        ClearFrame(++colour);
        benchmark::ClobberMemory();
    }
    BackBits = nullptr;
}
BENCHMARK(Clear)->Arg(640)->Arg(704);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"Clear/640", "Memset/640"}, {"Clear/704", "Memset/704"}});
}
