// The present path through the window's own surface, on the off-screen driver's windows of
// several sizes: after each frame the surface shows every game pixel scaled as
// nearest-neighbour scaling places it, black bars beside, whichever rows and columns changed,
// however many bands they make, and after new colours.
#include "platform/screen_place.h"
#include "platform/sdl/sdl_surface_present.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int PITCH = SCREEN_WIDTH + 16;

struct Picture {
    std::vector<unsigned char> indices = std::vector<unsigned char>(PITCH * SCREEN_HEIGHT, 0);
    unsigned char palette[768] = {};

    unsigned char& at(int x, int y) { return indices[std::size_t(y * PITCH + x)]; }
    EmulatedFrame Frame(bool paletteChanged) const {
        return EmulatedFrame{indices.data(), PITCH, palette, paletteChanged};
    }
};

// Window pixels that differ from what the picture should show there.
int Differences(SDL_Window* window, Picture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ScreenPlace place = PlacePicture(surface->w, surface->h);
    int differences = 0;
    for (int wy = 0; wy < surface->h; ++wy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(surface->pixels) +
            std::ptrdiff_t(wy) * surface->pitch);
        for (int wx = 0; wx < surface->w; ++wx) {
            bool inside = wx >= place.x && wx < place.x + place.width && wy >= place.y &&
                          wy < place.y + place.height;
            std::uint32_t want = SDL_MapRGB(surface->format, 0, 0, 0);
            if (inside) {
                int x = wx;
                int y = wy;
                PointOnScreen(place, &x, &y);
                const unsigned char* rgb = &picture.palette[3 * picture.at(x, y)];
                want = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
            }
            differences += row[wx] == want ? 0 : 1;
        }
    }
    return differences;
}

class SurfacePresent : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        auto [width, height] = GetParam();
        window = SDL_CreateWindow("surface", 0, 0, width, height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(SurfaceScreenOpen(window));
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_EQ(surface->w, width);
        ASSERT_EQ(surface->h, height);
    }
    void TearDown() override {
        SurfaceScreenClose();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Show(bool paletteChanged) {
        SurfaceScreenFrame(picture.Frame(paletteChanged));
        SurfaceScreenPresent();
    }

    SDL_Window* window = nullptr;
    Picture picture;
};

TEST_P(SurfacePresent, ShowsEachFrameWhateverChanged) {
    for (int i = 0; i < 768; ++i) {
        picture.palette[i] = static_cast<unsigned char>(i * 37 + i / 3);
    }
    // Wide runs of one colour and rows of noise, as the game's frames have.
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            picture.at(x, y) = static_cast<unsigned char>(y % 3 == 0 ? x * 31 + y : 1 + x / 50);
        }
    }
    Show(true);
    ASSERT_EQ(Differences(window, picture), 0) << "the first frame";

    // A few pixels at the edges, a short span, and neighbouring rows in one band.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {320, 1}, {0, 100}, {639, 200}, {320, 479}}) {
        picture.at(x, y) ^= 0x55;
    }
    for (int x = 5; x < 41; ++x) {
        picture.at(x, 300) = 200;
        picture.at(x + 3, 301) = 201;
    }
    Show(false);
    ASSERT_EQ(Differences(window, picture), 0) << "a few changes";

    // More bands than are sent one by one, over two frames before one present.
    for (int y = 10; y < SCREEN_HEIGHT; y += 20) {
        picture.at(y % SCREEN_WIDTH, y) ^= 0x0F;
    }
    SurfaceScreenFrame(picture.Frame(false));
    for (int y = 15; y < SCREEN_HEIGHT; y += 20) {
        picture.at((y * 7) % SCREEN_WIDTH, y) ^= 0xF0;
    }
    Show(false);
    ASSERT_EQ(Differences(window, picture), 0) << "many bands";

    for (int i = 0; i < 768; ++i) {
        picture.palette[i] = static_cast<unsigned char>(255 - picture.palette[i]);
    }
    Show(true);
    ASSERT_EQ(Differences(window, picture), 0) << "new colours";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfacePresent,
                         ::testing::Values(std::pair{640, 480}, std::pair{1280, 1024},
                                           std::pair{1920, 1080}, std::pair{1000, 1000},
                                           std::pair{700, 300}, std::pair{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
