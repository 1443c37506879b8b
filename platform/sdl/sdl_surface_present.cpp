#include "platform/sdl/sdl_surface_present.h"
#include "platform/palette_convert.h"
#include "platform/screen_place.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_full_screen.h"
#include "platform/sdl/sdl_pixel_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Sending the rows that changed costs one call per band; past this many, one call for the
// rectangle around them all is cheaper.
constexpr int MAX_BANDS = 16;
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
    // A scaled game row converted, to be copied into its block of window rows.
    std::vector<std::uint32_t> row;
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
    Screen.row.resize(std::size_t(surface->w));
    MapBlocks();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Screen.everything = true;
    Screen.wholeWindow = true;
    return true;
}

// The changed columns of one game row into its block of window rows. A scaled row is
// converted into a row of this program's own and copied into each window row, which measures
// cheaper than converting straight into the surface shared with the X server.
void DrawRow(const unsigned char* indices, int y, ColumnSpan span) {
    auto* base = static_cast<unsigned char*>(Screen.surface->pixels);
    int pitch = Screen.surface->pitch;
    int top = Screen.rowStart[std::size_t(y)];
    int bottom = Screen.rowStart[std::size_t(y) + 1];
    if (top == bottom) {
        return;
    }
    int left = Screen.columnStart[std::size_t(span.first)];
    int right = Screen.columnStart[std::size_t(span.end)];
    if (Screen.place.width == SCREEN_WIDTH) {
        auto* to = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(top) * pitch);
        ConvertIndexedFrame(indices + span.first, SCREEN_WIDTH, Screen.pixels.data(), to + left,
                            pitch, span.end - span.first, 1);
        return;
    }
    std::uint32_t* converted = Screen.row.data();
    ConvertScaledColumns(indices, Screen.pixels.data(), Screen.columnStart.data(), span.first,
                         span.end, converted);
    std::size_t bytes = std::size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        std::memcpy(base + std::ptrdiff_t(row) * pitch + std::ptrdiff_t(left) * 4, converted + left,
                    bytes);
    }
}

// Game rows firstRow to endRow (not included) changed within the game columns of `span`.
void AddBand(int firstRow, int endRow, ColumnSpan span) {
    int top = Screen.rowStart[std::size_t(firstRow)];
    int bottom = Screen.rowStart[std::size_t(endRow)];
    int left = Screen.columnStart[std::size_t(span.first)];
    int right = Screen.columnStart[std::size_t(span.end)];
    if (!Screen.bands.empty() && firstRow - Screen.bandEnd <= BAND_GAP) {
        SDL_Rect& last = Screen.bands.back();
        int lastRight = last.x + last.w;
        last.x = std::min(last.x, left);
        last.w = std::max(lastRight, right) - last.x;
        last.h = bottom - last.y;
    } else {
        Screen.bands.push_back({left, top, right - left, bottom - top});
    }
    Screen.bandEnd = endRow;
}

void JoinBands() {
    SDL_Rect all = Screen.bands.front();
    for (const SDL_Rect& band : Screen.bands) {
        SDL_UnionRect(&all, &band, &all);
    }
    Screen.bands.assign(1, all);
}

// Draws the columns of a game row that differ from the row shown (all of them after a new
// surface or new colours), brings the row shown up to date, and gives the columns from the
// first drawn to the last.
ColumnSpan DrawChangedRow(const unsigned char* row, int y) {
    unsigned char* shown = Screen.shown.data() + std::ptrdiff_t(y) * SCREEN_WIDTH;
    if (Screen.everything) {
        std::memcpy(shown, row, SCREEN_WIDTH);
        DrawRow(row, y, ColumnSpan{0, SCREEN_WIDTH});
        return ColumnSpan{0, SCREEN_WIDTH};
    }
    if (std::memcmp(row, shown, SCREEN_WIDTH) == 0) {
        return ColumnSpan{};
    }
    ColumnSpan drawn{SCREEN_WIDTH, 0};
    for (ColumnSpan span = ChangedColumns(row, shown, 0, SCREEN_WIDTH); span.first < span.end;
         span = ChangedColumns(row, shown, span.end, SCREEN_WIDTH)) {
        std::memcpy(shown + span.first, row + span.first, std::size_t(span.end - span.first));
        DrawRow(row, y, span);
        drawn.first = std::min(drawn.first, span.first);
        drawn.end = span.end;
    }
    return drawn;
}

} // namespace

bool SurfaceScreenOpen(SDL_Window* window) {
    SurfaceScreenClose();
    // SDL's Wayland driver gives a window no surface of its own: the picture goes through a
    // renderer there, which is no fault to report.
    if (SdlOnWayland()) {
        return false;
    }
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
    ColumnSpan bandColumns;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const unsigned char* row = frame.indices + std::ptrdiff_t(y) * frame.pitch;
        ColumnSpan span = DrawChangedRow(row, y);
        if (span.first < span.end) {
            changedRows += 1;
            if (bandStart < 0) {
                bandStart = y;
                bandColumns = span;
            }
            bandColumns.first = std::min(bandColumns.first, span.first);
            bandColumns.end = std::max(bandColumns.end, span.end);
        } else if (bandStart >= 0) {
            AddBand(bandStart, y, bandColumns);
            bandStart = -1;
        }
    }
    if (bandStart >= 0) {
        AddBand(bandStart, SCREEN_HEIGHT, bandColumns);
    }
    if (SDL_MUSTLOCK(Screen.surface)) {
        SDL_UnlockSurface(Screen.surface);
    }
    if (Screen.everything) {
        Screen.wholeWindow = true;
    } else if (static_cast<int>(Screen.bands.size()) > MAX_BANDS) {
        JoinBands();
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
