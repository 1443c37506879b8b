/*
 * Builds ANI and PCX files as byte strings and puts frames straight into the sprite arena, so that
 * tests can choose each byte a loader meets. The ANI builders join signature, count and frames
 * without checking that they agree, which lets a test write a wrong count or size on purpose.
 */
#include "tests/images/fixtures.h"

#include "images/image_store.h"

#include <cstring>

AniFrame SolidFrame(int width, int height, unsigned char value) {
    return {width, height, std::string(std::size_t(width) * std::size_t(height), char(value))};
}

// The width comes from the first row, so the rows must be equally long and there must be at least
// one; at(0) throws on an empty list.
AniFrame RowsFrame(const std::vector<std::string>& rows) {
    AniFrame frame{int(rows.at(0).size()), int(rows.size()), ""};
    for (const std::string& row : rows) {
        frame.pixels += row;
    }
    return frame;
}

// Little-endian, lowest byte first: 639 (0x27F) gives 7F 02 00 00, and -1 gives four bytes of FF.
std::string Int32Bytes(int value) {
    unsigned u = unsigned(value);
    return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}

const std::string& AniSignature() {
    static const std::string signature("Quellbrand ANI FILE VER 2.0\0", 28);
    return signature;
}

std::string AniFileBytes(int count, const std::vector<AniFrame>& frames) {
    std::string bytes = AniSignature() + Int32Bytes(count);
    for (const AniFrame& frame : frames) {
        bytes += Int32Bytes(frame.widthField) + Int32Bytes(frame.heightField) + frame.pixels;
    }
    return bytes;
}

std::string AniFileBytes(const std::vector<AniFrame>& frames) {
    return AniFileBytes(int(frames.size()), frames);
}

std::string PcxFileBytes(const std::string& data, const std::string& palette) {
    std::string header(128, '\0');
    header[0] = 10; // maker
    header[1] = 5;  // version
    header[2] = 1;  // run-length coded
    header[3] = 8;  // bits per pixel
    // The last column and last row, low byte first: 639 is 127 + 2 * 256, and 479 is 223 + 1 *
    // 256.
    header[8] = char(639 & 0xFF);
    header[9] = char(639 >> 8);
    header[10] = char(479 & 0xFF);
    header[11] = char(479 >> 8);
    header[65] = 1; // planes
    header[66] = char(640 & 0xFF);
    header[67] = char(640 >> 8);
    return header + data + char(12) + palette;
}

std::string PcxEncode(const std::string& pixels) {
    std::string out;
    for (std::size_t row = 0; row < 480; ++row) {
        std::size_t x = 0;
        while (x < 640) {
            char value = pixels[row * 640 + x];
            std::size_t run = 1;
            // Runs stop at the row end and at 63, since 192 + 63 = 255 is the largest count byte.
            // A row of 640 equal pixels becomes ten runs of 63 and one of 10, 22 bytes in all.
            while (x + run < 640 && run < 63 && pixels[row * 640 + x + run] == value) {
                ++run;
            }
            // A single pixel of 192 or more needs a count byte of 193 before it, or it would be
            // read as a count itself.
            if (run > 1 || (unsigned char)value >= 192) {
                out += char(192 + run);
            }
            out += value;
            x += run;
        }
    }
    return out;
}

std::string TestPalette() {
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        palette += char(i);
        palette += char(255 - i);
        palette += char(i ^ 0x5A);
    }
    return palette;
}

int StoreFrame(int width, int height, const std::string& pixels) {
    int offset = ArenaUsed;
    // Width in the low half, height in the high half: 2 x 3 gives 0x00030002, and ArenaUsed moves
    // on by 4 + 6 = 10. The caller must leave that much room.
    unsigned header = unsigned(width & 0xFFFF) | unsigned(height & 0xFFFF) << 16;
    std::memcpy(SpriteArena + offset, &header, 4);
    std::memcpy(SpriteArena + offset + 4, pixels.data(), pixels.size());
    ArenaUsed = offset + 4 + int(pixels.size());
    return offset;
}
