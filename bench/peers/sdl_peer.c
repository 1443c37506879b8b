/* The plainest SDL2 program that does the desktop program's job: a 640 x 480 frame of 8-bit
 * palette indices converted through the palette into a streaming texture and presented by
 * SDL's renderer over the whole screen with its shape kept, 60 times a second, paced by
 * SDL_Delay.
 *     sdl_peer [seconds [figures-file]]
 * It ends after the seconds (0, the default: at Esc or when closed) and keeps in the file the
 * figures the game's backends keep for scripts/measure, rewritten once a second. */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define WIDTH 640
#define HEIGHT 480

static unsigned char Indices[WIDTH * HEIGHT];
static Uint32 Colours[256];

static long long WallClock(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void WriteFigures(const char* file, const char* path, long long first, long frames,
                         long long last) {
    if (file == NULL) {
        return;
    }
    char partial[4096];
    snprintf(partial, sizeof partial, "%s.partial", file);
    FILE* out = fopen(partial, "w");
    if (out != NULL) {
        fprintf(out, "path %s\nfirst-present %lld\npresents %ld %lld\n", path, first, frames, last);
        if (fclose(out) == 0) {
            rename(partial, file);
        }
    }
}

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 0;
    const char* figures = argc > 2 ? argv[2] : NULL;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "sdl_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("sdl_peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH,
                         HEIGHT, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT)
                                    : NULL;
    if (texture == NULL) {
        fprintf(stderr, "sdl_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, WIDTH, HEIGHT);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RendererInfo info;
    char path[128] = "renderer";
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        snprintf(path, sizeof path, "renderer %s", info.name);
    }
    for (int i = 0; i < 256; ++i) {
        Colours[i] =
            0xFF000000u | ((Uint32)i << 16) | ((Uint32)(255 - i) << 8) | (Uint32)(i * 7 & 255);
    }

    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 start = SDL_GetPerformanceCounter();
    long frames = 0;
    long long first = 0;
    int running = 1;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT ||
                (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                running = 0;
            }
        }
        /* A moving picture: a band of colours that scrolls by a row a frame. */
        for (int y = 0; y < HEIGHT; ++y) {
            memset(Indices + y * WIDTH, (y + frames) & 255, WIDTH);
        }
        void* pixels;
        int pitch;
        if (SDL_LockTexture(texture, NULL, &pixels, &pitch) == 0) {
            for (int y = 0; y < HEIGHT; ++y) {
                Uint32* out = (Uint32*)((unsigned char*)pixels + y * pitch);
                const unsigned char* row = Indices + y * WIDTH;
                for (int x = 0; x < WIDTH; ++x) {
                    out[x] = Colours[row[x]];
                }
            }
            SDL_UnlockTexture(texture);
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
        ++frames;
        long long shown = WallClock();
        if (frames == 1) {
            first = shown;
        }
        if (frames % 60 == 1) {
            WriteFigures(figures, path, first, frames, shown);
        }
        double elapsed = (double)(SDL_GetPerformanceCounter() - start) / (double)frequency;
        double next = frames / 60.0;
        if (next > elapsed) {
            SDL_Delay((Uint32)((next - elapsed) * 1000));
        }
        if (seconds > 0 && elapsed >= seconds) {
            running = 0;
        }
    }
    WriteFigures(figures, path, first, frames, WallClock());
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
