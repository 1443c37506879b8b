// DrawSprite of a 64 x 48 sprite, about 40 % transparent, on the screen and half cut off at
// the left edge, against its portable path (64-bit words, for targets without SSE2), a
// per-pixel loop and against SDL's colour-keyed 8-bit blit with and
// without run-length acceleration. Two sprites of the same size and transparency: a shape
// like the game's figures (solid body, transparent surround, a few holes) and random noise.
// After the runs the times are printed as ratios to the references.
#include "display/display.h"
#include "images/image_store.h"
#include "images/sprite.h"
#include "images/sprite_paths.h"
#include "tests/support/test_screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int W = 64;
constexpr int H = 48;

// One stored sprite under two handles: frame is the arena offset DrawSprite takes, pixels points
// past the header at the same bytes for the loops and surfaces that need raw pixels. It owns
// neither.
struct Sprite {
    int frame;
    const unsigned char* pixels;
};

// Starts fully transparent and paints an ellipse over it, in indices 16 to 79, so no body pixel
// can equal the transparent 255.
std::string ShapePixels() {
    std::string p(W * H, char(255));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            double dx = (x - 31.5) / 30.0;
            double dy = (y - 23.5) / 23.0;
            bool body = dx * dx + dy * dy < 0.95;
            // Integer division cuts the sprite into cells of 6 x 5 pixels, and a cell is a hole
            // where its column and row numbers add up to a multiple of 7. Pixel (30, 10) is in
            // cell (5, 2), sum 7, so it stays transparent. The dx limit keeps holes in the middle
            // half of the body.
            bool hole = (x / 6 + y / 5) % 7 == 0 && std::abs(dx) < 0.5;
            if (body && !hole) {
                p[std::size_t(y * W + x)] = char(16 + (x + y) % 64);
            }
        }
    }
    return p;
}

// The fixed seed gives the same bytes on every call, so the share main prints is that of the
// sprite the benchmarks draw.
std::string NoisePixels() {
    std::mt19937 random(11);
    std::string p(W * H, '\0');
    for (char& c : p) {
        // The remainder by 255 stops at 254, so only the 40 in 100 branch can produce a
        // transparent pixel.
        c = random() % 100 < 40 ? char(255) : char(random() % 255);
    }
    return p;
}

double Transparency(const std::string& p) {
    int n = 0;
    for (char c : p) {
        // Both sides are char because char may be signed: 255 would then be stored as -1 and never
        // equal a plain 255.
        n += c == char(255);
    }
    return double(n) / double(p.size());
}

TestScreen& Screen() {
    static TestScreen screen;
    return screen;
}

// Appends a sprite at the arena's end: a 4-byte header with the width in the low 16 bits and the
// height in the high 16, then the pixels row by row. Each call moves ArenaUsed on by 4 + 3072 =
// 3076 bytes, which is where the next sprite's header goes.
Sprite Store(const std::string& pixels) {
    int frame = ArenaUsed;
    unsigned header = unsigned(W) | unsigned(H) << 16;
    std::memcpy(SpriteArena + frame, &header, 4);
    std::memcpy(SpriteArena + frame + 4, pixels.data(), pixels.size());
    ArenaUsed += 4 + int(pixels.size());
    return {frame, SpriteArena + frame + 4};
}

// The static makes the sprite enter the arena once, however often a draw function asks for it.
Sprite& Shape() {
    static Sprite s = Store(ShapePixels());
    return s;
}
Sprite& Noise() {
    static Sprite s = Store(NoisePixels());
    return s;
}

// The obvious loop: every pixel tested against the screen and the transparent index.
void NaiveDraw(int x, int y, const unsigned char* pixels) {
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            int sx = x + c;
            int sy = y + r;
            unsigned char v = pixels[r * W + c];
            if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480 && v != TRANSPARENT_INDEX) {
                BackBits[RowOffset[sy] + sx] = v;
            }
        }
    }
}

struct SdlSurfaces {
    SDL_Surface* screen;
    SDL_Surface* shape;
    SDL_Surface* noise;
    SDL_Surface* shapeRle;
    SDL_Surface* noiseRle;
};

SDL_Surface* SpriteSurface(const unsigned char* pixels, SDL_Palette* palette, bool rle) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(s, palette);
    // Copied row by row because the surface's pitch may be wider than the sprite.
    for (int r = 0; r < H; ++r) {
        std::memcpy(static_cast<unsigned char*>(s->pixels) + r * s->pitch, pixels + r * W, W);
    }
    SDL_SetColorKey(s, SDL_TRUE, TRANSPARENT_INDEX);
    // Comes after the pixels are written: a surface with run-length acceleration must be locked
    // before its pixels are touched directly.
    SDL_SetSurfaceRLE(s, rle ? 1 : 0);
    return s;
}

// Built once, on the first call. The screen and all four sprite surfaces share one palette, so an
// index means the same colour on both sides of a blit; the red value equals the index, which keeps
// all 256 entries distinct.
SdlSurfaces& Sdl() {
    static SdlSurfaces s = [] {
        SDL_Palette* palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 255};
        }
        SDL_SetPaletteColors(palette, colours, 0, 256);
        SdlSurfaces out;
        out.screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(out.screen, palette);
        out.shape = SpriteSurface(Shape().pixels, palette, false);
        out.noise = SpriteSurface(Noise().pixels, palette, false);
        out.shapeRle = SpriteSurface(Shape().pixels, palette, true);
        out.noiseRle = SpriteSurface(Noise().pixels, palette, true);
        return out;
    }();
    return s;
}

constexpr int ON_X = 300, ON_Y = 200;
// At x = -32 the sprite's columns 0 to 31 fall off the screen and 32 to 63 land on columns 0 to
// 31.
constexpr int CUT_X = -W / 2, CUT_Y = 200;

// The four calls before the loop force the lazy statics into being, so that no timed iteration
// pays for building a sprite or surface.
void Run(benchmark::State& state, void (*draw)(int, int, bool), bool noise, bool cut) {
    Screen();
    Shape();
    Noise();
    Sdl();
    int x = cut ? CUT_X : ON_X;
    int y = cut ? CUT_Y : ON_Y;
    for (auto _ : state) {
        draw(x, y, noise);
        benchmark::ClobberMemory();
    }
}

void Game(int x, int y, bool noise) {
    DrawSprite(x, y, noise ? Noise().frame : Shape().frame);
}
void Portable(int x, int y, bool noise) {
    DrawSpritePortable(x, y, noise ? Noise().frame : Shape().frame);
}
void Naive(int x, int y, bool noise) {
    NaiveDraw(x, y, noise ? Noise().pixels : Shape().pixels);
}
void SdlKey(int x, int y, bool noise) {
    // SDL writes the clipped rectangle back into this argument, so each call needs a fresh one:
    // reused, the half-cut case would turn from x = -32 to x = 0 after its first blit.
    SDL_Rect at{x, y, W, H};
    SDL_BlitSurface(noise ? Sdl().noise : Sdl().shape, nullptr, Sdl().screen, &at);
}
void SdlRle(int x, int y, bool noise) {
    SDL_Rect at{x, y, W, H};
    SDL_BlitSurface(noise ? Sdl().noiseRle : Sdl().shapeRle, nullptr, Sdl().screen, &at);
}

// The shared signature lets Run time every drawer alike. The names are also the keys main looks
// the times up by, so a name changed here must change there too.
const struct {
    const char* name;
    void (*draw)(int, int, bool);
} Drawers[] = {{"DrawSprite", Game},
               {"Portable", Portable},
               {"Naive", Naive},
               {"SdlColourKey", SdlKey},
               {"SdlRle", SdlRle}};

// Collects each run's time per iteration and prints the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The fastest of repeated runs: on a shared machine the others carry its load.
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean and median;
            // only measured runs count here.
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            std::string name = run.run_name.str();
            // Time per iteration in the run's own unit. The cases set none, so it is the library's
            // default of nanoseconds, which the "ns" printed by main relies on.
            double time = run.GetAdjustedRealTime();
            // The count test must come first: times[name] on an absent name would insert 0, which
            // no later time could beat.
            if (!times.count(name) || time < times[name]) {
                times[name] = time;
            }
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    std::printf("transparent: shape %.1f %%, noise %.1f %%\n", 100 * Transparency(ShapePixels()),
                100 * Transparency(NoisePixels()));
    for (const char* sprite : {"shape", "noise"}) {
        for (const char* where : {"on_screen", "half_cut"}) {
            for (const auto& d : Drawers) {
                std::string name = std::string(d.name) + "/" + sprite + "/" + where;
                bool noise = std::strcmp(sprite, "noise") == 0;
                bool cut = std::strcmp(where, "half_cut") == 0;
                // The lambda captures by copy because it runs long after this iteration's locals
                // are gone. Names come out as "DrawSprite/shape/half_cut", 20 in all.
                benchmark::RegisterBenchmark(
                    name.c_str(), [=](benchmark::State& state) { Run(state, d.draw, noise, cut); });
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDrawSprite time as a multiple of each reference (lower is faster):\n");
    for (const char* sprite : {"shape", "noise"}) {
        for (const char* where : {"on_screen", "half_cut"}) {
            std::string tail = std::string("/") + sprite + "/" + where;
            auto game = reporter.times.find("DrawSprite" + tail);
            // A benchmark filter can leave cases out. Without the DrawSprite time the row has
            // nothing to divide and is skipped; a missing reference only loses its own entry.
            if (game == reporter.times.end()) {
                continue;
            }
            std::printf("  %-16s", (std::string(sprite) + " " + where).c_str());
            for (const char* reference : {"Portable", "Naive", "SdlColourKey", "SdlRle"}) {
                auto ref = reporter.times.find(reference + tail);
                if (ref != reporter.times.end()) {
                    // Below 1 means DrawSprite is faster: 500 ns against 2000 ns prints 0.25x.
                    std::printf("  vs %s %.2fx", reference, game->second / ref->second);
                }
            }
            // Padding an empty string to 18 columns matches the 2 spaces and 16-wide label above,
            // so the times start under the ratios.
            std::printf("\n%18s%.0f ns", "", game->second);
            for (const char* reference : {"Portable", "Naive", "SdlColourKey", "SdlRle"}) {
                auto ref = reporter.times.find(reference + tail);
                if (ref != reporter.times.end()) {
                    std::printf("  %s %.0f ns", reference, ref->second);
                }
            }
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}
