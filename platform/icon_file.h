// The window icon's file (.ico): its largest 32-bit bitmap image, read without the window
// system so that every backend, and the fuzz target, reads it the same way.
#pragma once

#include <cstddef>
#include <vector>

struct IconImage {
    int width;
    int height;
    // width x height pixels of 4 bytes (blue, green, red, alpha), top row first.
    std::vector<unsigned char> pixels;
};

// An icon file is never larger than this; the bytes beyond are not read.
constexpr std::size_t MAX_ICON_FILE_SIZE = std::size_t(1) << 22;

// Decodes the bytes of an icon file; false when they hold no usable 32-bit image (icons of
// other depths are skipped, sizes beyond 256 refused).
bool DecodeIcon(const unsigned char* bytes, std::size_t size, IconImage* image);

// Reads and decodes the icon file name (CP949); false when it is missing, not a regular
// file, or holds no usable image.
bool ReadIconFile(const char* name, IconImage* image);
