// What the game expects of the data directory the tools build: the pages with their files
// and frame sizes, the rectangles it tests against, and readers for the files' layouts.
#pragma once

#include "game/objects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FrameSize {
    int width;
    int height;
};

struct PageExpectation {
    int page;
    const char* file;
    std::vector<FrameSize> frames;
};

// Pages 0 to 6 in the order of the image list.
const std::vector<PageExpectation>& ExpectedPages();

// A rectangle of a frame, bounds included.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

constexpr Box ENEMY_CLICK_BOX{CLICK_LEFT, CLICK_TOP, CLICK_RIGHT, CLICK_BOTTOM};
constexpr Box PLAYER_HIT_BOX{PLAYER_HIT_LEFT, PLAYER_HIT_TOP, PLAYER_HIT_RIGHT, PLAYER_HIT_BOTTOM};

// A frame as width, height and pixels, from the arena or from a file.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    unsigned char At(int x, int y) const { return bytes[std::size_t(y) * width + x]; }
};

struct BoxShares {
    double opaqueInside; // share of the box's pixels that are not transparent
    double clearOutside; // share of the other pixels that are transparent
};
BoxShares SharesOf(const Pixels& frame, Box box);

std::uint32_t Le(const std::string& bytes, std::size_t at, int size);

// The frames of an ANI file's bytes; fails the calling test on a layout error.
std::vector<Pixels> ReadAniFrames(const std::string& bytes);

// The 640 x 480 indices and the 768-byte palette of a PCX file's bytes, decoded row by row;
// fails the calling test where a run crosses a row's end or the layout is wrong.
struct PcxPicture {
    std::vector<unsigned char> indices;
    std::string palette;
};
PcxPicture ReadPcx(const std::string& bytes);
