// One 640 x 480 frame of palette indices turned into ARGB8888 pixels: the desktop display's
// table conversion against SDL_BlitSurface from an 8-bit surface, in the same run. The
// conversion writes into the destination surface's memory, as it writes into a locked
// streaming texture.
#include "platform/sdl/sdl_palette_convert.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

struct Frame {
    SDL_Surface* indexed = nullptr;
    SDL_Surface* argb = nullptr;
    std::vector<std::uint32_t> table = std::vector<std::uint32_t>(256);

    Frame() {
        indexed = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
        argb = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        if (indexed == nullptr || argb == nullptr) {
            std::abort();
        }
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = {Uint8(i * 7), Uint8(i * 13), Uint8(i * 29), 255};
            table[std::size_t(i)] =
                SDL_MapRGB(argb->format, colours[i].r, colours[i].g, colours[i].b);
        }
        SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
        // A game frame's indices: runs of sky, sprites and noise.
        std::uint32_t seed = 1;
        auto* bytes = static_cast<unsigned char*>(indexed->pixels);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                seed = seed * 1103515245 + 12345;
                bytes[y * indexed->pitch + x] =
                    (x / 40 + y / 30) % 3 == 0 ? Uint8(seed >> 16) : Uint8(11 + x / 64);
            }
        }
    }
    ~Frame() {
        SDL_FreeSurface(indexed);
        SDL_FreeSurface(argb);
    }
};

void SdlBlit(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        SDL_BlitSurface(frame.indexed, nullptr, frame.argb, nullptr);
        benchmark::DoNotOptimize(frame.argb->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SdlBlit);

void TableConversion(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        ConvertIndexedFrame(static_cast<unsigned char*>(frame.indexed->pixels),
                            frame.indexed->pitch, frame.table.data(), frame.argb->pixels,
                            frame.argb->pitch, 640, 480);
        benchmark::DoNotOptimize(frame.argb->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TableConversion);

} // namespace

BENCHMARK_MAIN();
