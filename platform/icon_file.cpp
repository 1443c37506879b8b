/*
 * Reads an icon file into memory up to a size limit, picks one 32-bit bitmap through the file's
 * directory and copies its colour rows out top row first. The bytes are taken as untrusted:
 * counts, offsets and sizes found in them are checked against the file's real length before the
 * pixels are copied. Decoding needs only a byte buffer, so it also works without a file.
 */
#include "platform/icon_file.h"

#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Builds a little-endian number from its highest byte down: 00 01 gives 256. It checks no bounds,
// so the caller must know that at + size lies inside the buffer.
std::uint32_t ReadLe(const unsigned char* bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The directory entry of the widest 32-bit image whose header lies inside the file; 0 when
// there is none.
std::size_t WidestImage(const unsigned char* bytes, std::size_t size) {
    std::size_t count = ReadLe(bytes, 4, 2);
    std::size_t best = 0;
    std::uint32_t bestWidth = 0;
    // Entries of 16 bytes follow a 6-byte header. The count comes from the file, so the loop also
    // stops at the last entry that is wholly present.
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= size; ++i) {
        std::size_t entry = 6 + 16 * i;
        // A width byte cannot hold 256, so the format writes it as 0.
        std::uint32_t width = bytes[entry] == 0 ? 256 : bytes[entry];
        std::uint32_t offset = ReadLe(bytes, entry + 12, 4);
        // Comparing offset first keeps the subtraction from wrapping. The 40 bytes are the bitmap
        // header, whose fields are read below and in DecodeIcon.
        if (offset > size || size - offset < 40) {
            continue;
        }
        // Strictly wider, so among images of equal width the first in the directory wins.
        if (ReadLe(bytes, offset + 14, 2) == 32 && width > bestWidth) {
            best = offset;
            bestWidth = width;
        }
    }
    return bestWidth == 0 ? 0 : best;
}

} // namespace

bool DecodeIcon(const unsigned char* bytes, std::size_t size, IconImage* image) {
    if (size < 6 || ReadLe(bytes, 0, 2) != 0 || ReadLe(bytes, 2, 2) != 1) {
        return false;
    }
    std::size_t best = WidestImage(bytes, size);
    if (best == 0) {
        return false;
    }
    int width = static_cast<int>(ReadLe(bytes, best + 4, 4));
    // The bitmap's height counts the colour rows and the mask rows.
    int height = static_cast<int>(ReadLe(bytes, best + 8, 4)) / 2;
    std::size_t header = ReadLe(bytes, best, 4);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || header < 40) {
        return false;
    }
    std::size_t pixels = best + header;
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Only the colour rows must fit, as the mask is never read. A 32 x 32 image needs 32 rows of
    // 128 bytes, 4096 in all.
    if (pixels > size || (size - pixels) / rowBytes < std::size_t(height)) {
        return false;
    }
    // The caller's image is first touched here, so a refused file leaves it as it was.
    image->width = width;
    image->height = height;
    image->pixels.resize(rowBytes * std::size_t(height));
    // Bitmap rows are stored bottom-up.
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = bytes + pixels + rowBytes * std::size_t(height - 1 - row);
        std::copy(from, from + rowBytes, image->pixels.begin() + rowBytes * std::size_t(row));
    }
    return true;
}

bool ReadIconFile(const char* name, IconImage* image) {
    std::FILE* file = nullptr;
    if (PlatformOpenForReading(name, &file) != FILE_OPENED) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    std::size_t n;
    // A longer file is cut at the limit and what was read is still decoded; a read error ends the
    // loop just as the end of the file does.
    while (bytes.size() < MAX_ICON_FILE_SIZE &&
           (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    return DecodeIcon(bytes.data(), bytes.size(), image);
}
