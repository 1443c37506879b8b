#include "platform/sdl/sdl_surface_present.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_pixel_layout.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Sending the rows that changed costs one call per band; past these, one call for the whole
// window is cheaper.
constexpr int MAX_BANDS = 16;
constexpr int MOST_ROWS = SCREEN_HEIGHT * 3 / 4;
// Bands closer than this are sent as one.
constexpr int BAND_GAP = 4;

struct SurfaceScreen {
    SDL_Window* window = nullptr;
    // The window's own, freed by SDL; a new one comes after a size change.
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    ScreenPlace place;
    std::array<std::uint32_t, 256> pixels{};
    // The first window column and row of each game column and row, and one past the last.
    std::vector<int> columnStart = std::vector<int>(SCREEN_WIDTH + 1);
    std::vector<int> rowStart = std::vector<int>(SCREEN_HEIGHT + 1);
    // The indices the surface shows, to find the rows that change.
    std::vector<unsigned char> shown = std::vector<unsigned char>(SCREEN_WIDTH * SCREEN_HEIGHT);
    // Whether every row must be drawn and sent: a new surface, new colours, an exposed window.
    bool everything = true;
    std::vector<SDL_Rect> bands;
    // The game row after the last band's.
    int bandEnd = 0;
    bool wholeWindow = false;
    bool pending = false;
};

SurfaceScreen Screen;

int WatchWindow(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        Screen.everything = true;
    }
    return 0;
}

// A game pixel covers the window pixels whose centres lie on it, as a renderer's
// nearest-neighbour scaling samples them.
void MapBlocks() {
    const ScreenPlace& place = Screen.place;
    for (int x = 0; x <= SCREEN_WIDTH; ++x) {
        Screen.columnStart[std::size_t(x)] = BlockStart(place.x, place.width, SCREEN_WIDTH, x);
    }
    for (int y = 0; y <= SCREEN_HEIGHT; ++y) {
        Screen.rowStart[std::size_t(y)] = BlockStart(place.y, place.height, SCREEN_HEIGHT, y);
    }
}

// A new surface (the first, or one after a size change): bars drawn once, every row anew.
bool TakeSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(Screen.window);
    if (surface == nullptr) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "getting the window's surface");
        Screen.surface = nullptr;
        return false;
    }
    if (surface == Screen.surface && surface->w == Screen.width && surface->h == Screen.height) {
        return true;
    }
    // Rows are written as 32-bit pixels: a surface of a 16- or 24-bit screen would be written
    // past its end.
    if (surface->format->BytesPerPixel != 4) {
        static bool reported = false;
        if (!reported) {
            std::fprintf(stderr, "tevrolin: the window's surface has %d bits a pixel, not 32\n",
                         surface->format->BitsPerPixel);
            reported = true;
        }
        Screen.surface = nullptr;
        return false;
    }
    Screen.surface = surface;
    Screen.width = surface->w;
    Screen.height = surface->h;
    Screen.place = PlacePicture(surface->w, surface->h);
    MapBlocks();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Screen.everything = true;
    Screen.wholeWindow = true;
    return true;
}

// One game row into its block of window rows: converted once, copied to the others.
void DrawRow(const unsigned char* indices, int y) {
    auto* base = static_cast<unsigned char*>(Screen.surface->pixels);
    int pitch = Screen.surface->pitch;
    int top = Screen.rowStart[std::size_t(y)];
    int bottom = Screen.rowStart[std::size_t(y) + 1];
    if (top == bottom) {
        return;
    }
    auto* first =
        reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(top) * pitch) + Screen.place.x;
    if (Screen.place.width == SCREEN_WIDTH) {
        ConvertIndexedFrame(indices, SCREEN_WIDTH, Screen.pixels.data(), first, pitch, SCREEN_WIDTH,
                            1);
    } else {
        std::uint32_t* out = first;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            std::uint32_t pixel = Screen.pixels[indices[x]];
            int count = Screen.columnStart[std::size_t(x) + 1] - Screen.columnStart[std::size_t(x)];
            for (int i = 0; i < count; ++i) {
                *out++ = pixel;
            }
        }
    }
    std::size_t bytes = std::size_t(Screen.place.width) * 4;
    for (int row = top + 1; row < bottom; ++row) {
        std::memcpy(base + std::ptrdiff_t(row) * pitch + std::ptrdiff_t(Screen.place.x) * 4, first,
                    bytes);
    }
}

// Game rows firstRow to endRow (not included) changed.
void AddBand(int firstRow, int endRow) {
    int top = Screen.rowStart[std::size_t(firstRow)];
    int bottom = Screen.rowStart[std::size_t(endRow)];
    if (!Screen.bands.empty() && firstRow - Screen.bandEnd <= BAND_GAP) {
        SDL_Rect& last = Screen.bands.back();
        last.h = bottom - last.y;
    } else {
        Screen.bands.push_back({Screen.place.x, top, Screen.place.width, bottom - top});
    }
    Screen.bandEnd = endRow;
}

} // namespace

bool SurfaceScreenOpen(SDL_Window* window) {
    SurfaceScreenClose();
    // Without this SDL would make the surface a texture of a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Screen.window = window;
    if (!TakeSurface()) {
        Screen.window = nullptr;
        return false;
    }
    SDL_AddEventWatch(WatchWindow, nullptr);
    return true;
}

void SurfaceScreenClose() {
    if (Screen.window != nullptr) {
        SDL_DelEventWatch(WatchWindow, nullptr);
    }
    Screen = SurfaceScreen{};
}

void SurfaceScreenFrame(const EmulatedFrame& frame) {
    if (Screen.window == nullptr || !TakeSurface()) {
        return;
    }
    if (frame.paletteChanged) {
        RebuildPixelTable(frame.palette, SdlPixelLayout(Screen.surface->format),
                          Screen.pixels.data());
        Screen.everything = true;
    }
    if (SDL_MUSTLOCK(Screen.surface) && SDL_LockSurface(Screen.surface) != 0) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "locking the window's surface");
        return;
    }
    if (!Screen.pending) {
        Screen.bands.clear();
    }
    int changedRows = 0;
    int bandStart = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const unsigned char* row = frame.indices + std::ptrdiff_t(y) * frame.pitch;
        unsigned char* shown = Screen.shown.data() + std::ptrdiff_t(y) * SCREEN_WIDTH;
        bool changed = Screen.everything || std::memcmp(row, shown, SCREEN_WIDTH) != 0;
        if (changed) {
            std::memcpy(shown, row, SCREEN_WIDTH);
            DrawRow(row, y);
            changedRows += 1;
            bandStart = bandStart < 0 ? y : bandStart;
        } else if (bandStart >= 0) {
            AddBand(bandStart, y);
            bandStart = -1;
        }
    }
    if (bandStart >= 0) {
        AddBand(bandStart, SCREEN_HEIGHT);
    }
    if (SDL_MUSTLOCK(Screen.surface)) {
        SDL_UnlockSurface(Screen.surface);
    }
    if (Screen.everything || changedRows > MOST_ROWS ||
        static_cast<int>(Screen.bands.size()) > MAX_BANDS) {
        Screen.wholeWindow = true;
    }
    Screen.everything = false;
    Screen.pending = Screen.pending || changedRows > 0 || Screen.wholeWindow;
}

void SurfaceScreenPresent() {
    if (Screen.window == nullptr || !Screen.pending) {
        return;
    }
    int result = Screen.wholeWindow
                     ? SDL_UpdateWindowSurface(Screen.window)
                     : SDL_UpdateWindowSurfaceRects(Screen.window, Screen.bands.data(),
                                                    static_cast<int>(Screen.bands.size()));
    if (result != 0) {
        static bool reported = false;
        SdlReportErrorOnce(reported, "showing the window's surface");
    }
    Screen.pending = false;
    Screen.wholeWindow = false;
    Screen.bands.clear();
}
