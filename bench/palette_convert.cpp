// One 640 x 480 frame of palette indices turned into ARGB8888 pixels: the desktop display's
// table conversion against SDL_BlitSurface from an 8-bit surface, in the same run. The
// conversion writes into the destination surface's memory, as it writes into a locked
// streaming texture. Then the same frame scaled to a 1920 x 1080 window surface (1440 x 1080
// with bars), as the surface present path draws it, against filling each game pixel's block
// one window pixel at a time. Two frames: one the game draws after five seconds of play, and
// one of noise, where no two neighbouring pixels are alike.
#include "platform/palette_convert.h"
#include "bench/ratio_reporter.h"
#include "platform/headless.h"
#include "platform/screen_place.h"
#include "platform/sdl/sdl_pixel_layout.h"
#include "tests/support/test_support.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

HeadlessFrame PlayedFrame() {
    TempDirectory dir;
    CopyDataDirectoryHere();
    HeadlessCaptureFrames(false);
    HeadlessSetFrameHook([](int frame) {
        HeadlessMouseMove(200 + frame % 200, 240);
        if (frame == 298) {
            HeadlessKeyDown(VK_ESCAPE);
            HeadlessKeyUp(VK_ESCAPE);
        }
    });
    RunWinMain();
    HeadlessSetFrameHook(nullptr);
    if (HeadlessLastFrame() == nullptr) {
        std::fprintf(stderr, "the game presented no frame\n");
        std::abort();
    }
    return *HeadlessLastFrame();
}

HeadlessFrame NoiseFrame() {
    HeadlessFrame frame;
    frame.indices.resize(640 * 480);
    std::uint32_t seed = 1;
    for (unsigned char& index : frame.indices) {
        seed = seed * 1103515245 + 12345;
        index = static_cast<unsigned char>(seed >> 16);
    }
    for (int i = 0; i < 768; ++i) {
        frame.palette[std::size_t(i)] = static_cast<unsigned char>(i * 7);
    }
    return frame;
}

const HeadlessFrame& Frame(int which) {
    static const HeadlessFrame played = PlayedFrame();
    static const HeadlessFrame noise = NoiseFrame();
    return which == 0 ? played : noise;
}

struct Surfaces {
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t table[256] = {};

    explicit Surfaces(const HeadlessFrame& frame) {
        if (indexed == nullptr || argb == nullptr) {
            std::abort();
        }
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            const unsigned char* rgb = &frame.palette[std::size_t(3 * i)];
            colours[i] = {rgb[0], rgb[1], rgb[2], 255};
        }
        RebuildPixelTable(frame.palette.data(), SdlPixelLayout(argb->format), table);
        SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
        for (int y = 0; y < 480; ++y) {
            std::memcpy(static_cast<unsigned char*>(indexed->pixels) + y * indexed->pitch,
                        &frame.indices[std::size_t(y) * 640], 640);
        }
    }
    ~Surfaces() {
        SDL_FreeSurface(indexed);
        SDL_FreeSurface(argb);
    }
};

void SdlBlit(benchmark::State& state, int which) {
    Surfaces surfaces(Frame(which));
    for (auto _ : state) {
        SDL_BlitSurface(surfaces.indexed, nullptr, surfaces.argb, nullptr);
        benchmark::ClobberMemory();
    }
}

void TableConversion(benchmark::State& state, int which) {
    Surfaces surfaces(Frame(which));
    for (auto _ : state) {
        ConvertIndexedFrame(static_cast<unsigned char*>(surfaces.indexed->pixels),
                            surfaces.indexed->pitch, surfaces.table, surfaces.argb->pixels,
                            surfaces.argb->pitch, 640, 480);
        benchmark::ClobberMemory();
    }
}

// A 1920 x 1080 window surface and where each game column and row begins on it.
struct ScaledWindow {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ScreenPlace place = PlacePicture(1920, 1080);
    std::vector<int> columnStart = std::vector<int>(641);
    std::vector<int> rowStart = std::vector<int>(481);

    ScaledWindow() {
        if (surface == nullptr) {
            std::abort();
        }
        for (int i = 0; i <= 640; ++i) {
            columnStart[std::size_t(i)] = BlockStart(place.x, place.width, 640, i);
        }
        for (int i = 0; i <= 480; ++i) {
            rowStart[std::size_t(i)] = BlockStart(place.y, place.height, 480, i);
        }
    }
    ~ScaledWindow() { SDL_FreeSurface(surface); }
    unsigned char* Row(int y) const {
        return static_cast<unsigned char*>(surface->pixels) + y * surface->pitch;
    }
};

// The scaled game row into each window row of its block.
void CopyToBlock(const ScaledWindow& window, int y, const std::uint32_t* row) {
    std::size_t bytes = std::size_t(window.place.width) * 4;
    for (int to = window.rowStart[std::size_t(y)]; to < window.rowStart[std::size_t(y) + 1]; ++to) {
        std::memcpy(window.Row(to) + window.place.x * 4, row + window.place.x, bytes);
    }
}

// Every game row converted at its scale into a row, then copied into its block of window rows,
// as the surface present path draws a frame whose every row changed.
void ScaledConversion(benchmark::State& state, int which) {
    Surfaces surfaces(Frame(which));
    ScaledWindow window;
    std::vector<std::uint32_t> row(1920);
    auto* indices = static_cast<unsigned char*>(surfaces.indexed->pixels);
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) {
            ConvertScaledColumns(indices + y * surfaces.indexed->pitch, surfaces.table,
                                 window.columnStart.data(), 0, 640, row.data());
            CopyToBlock(window, y, row.data());
        }
        benchmark::ClobberMemory();
    }
}

// The reference: each game pixel's block of window pixels filled one pixel at a time.
void PixelByPixel(benchmark::State& state, int which) {
    Surfaces surfaces(Frame(which));
    ScaledWindow window;
    std::vector<std::uint32_t> row(1920);
    auto* indices = static_cast<unsigned char*>(surfaces.indexed->pixels);
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) {
            const unsigned char* from = indices + y * surfaces.indexed->pitch;
            std::uint32_t* out = row.data() + window.place.x;
            for (int x = 0; x < 640; ++x) {
                int count =
                    window.columnStart[std::size_t(x) + 1] - window.columnStart[std::size_t(x)];
                for (int i = 0; i < count; ++i) {
                    *out++ = surfaces.table[from[x]];
                }
            }
            CopyToBlock(window, y, row.data());
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(SdlBlit, played, 0);
BENCHMARK_CAPTURE(SdlBlit, noise, 1);
BENCHMARK_CAPTURE(TableConversion, played, 0);
BENCHMARK_CAPTURE(TableConversion, noise, 1);
BENCHMARK_CAPTURE(PixelByPixel, played, 0);
BENCHMARK_CAPTURE(PixelByPixel, noise, 1);
BENCHMARK_CAPTURE(ScaledConversion, played, 0);
BENCHMARK_CAPTURE(ScaledConversion, noise, 1);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"TableConversion/played", "SdlBlit/played"},
                          {"TableConversion/noise", "SdlBlit/noise"},
                          {"ScaledConversion/played", "PixelByPixel/played"},
                          {"ScaledConversion/noise", "PixelByPixel/noise"}});
}
