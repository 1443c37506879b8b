/*
 * Checks the headless PNG writer by decoding what it wrote with a small reader of its own. Read
 * walks the chunks, checks each checksum with Crc, joins the IDAT data and unpacks its stored
 * blocks into a Png. The first test compares that with the indices and palette it passed in, and
 * the second covers calls that must return false.
 */
#include "platform/headless.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Big-endian, as PNG stores its numbers. The casts come first because char may be signed, and a
// byte such as 0x89 would otherwise spread its sign over the higher bytes.
std::uint32_t Be32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

std::uint32_t Crc(const std::string& s, std::size_t at, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at; i < at + size; ++i) {
        crc ^= std::uint8_t(s[i]);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

struct Png {
    std::uint32_t width = 0, height = 0;
    std::string header, palette, raw;
};

// Reads back what the writer makes: checked chunks and stored deflate blocks.
Png Read(const std::string& file) {
    Png png;
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    // A chunk is 12 bytes plus its data: length, type and checksum take four each.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t size = Be32(file, at);
        std::string type = file.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length, hence size + 4 from at +
        // 4.
        EXPECT_EQ(Crc(file, at + 4, size + 4), Be32(file, at + 8 + size)) << type;
        std::string data = file.substr(at + 8, size);
        if (type == "IHDR") {
            png.header = data;
            png.width = Be32(data, 0);
            png.height = Be32(data, 4);
        } else if (type == "PLTE") {
            png.palette = data;
        } else if (type == "IDAT") {
            // One compressed stream may be split over several IDAT chunks, so it is unpacked only
            // after all are joined.
            idat += data;
        }
        at += 12 + size;
    }
    // Skips the two-byte zlib header.
    std::size_t at = 2;
    bool final = false;
    while (!final && at + 5 <= idat.size()) {
        final = (idat[at] & 1) != 0;
        // A stored block has a five-byte header: the final flag, then the length with its low byte
        // first, then the length's complement.
        std::size_t size = std::uint8_t(idat[at + 1]) | std::uint8_t(idat[at + 2]) << 8;
        png.raw += idat.substr(at + 5, size);
        at += 5 + size;
    }
    // Adler-32 of the unpacked bytes, which zlib stores big-endian straight after the last block.
    std::uint32_t a = 1, b = 0;
    for (char c : png.raw) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Be32(idat, at), (b << 16) | a);
    return png;
}

TEST(Png, AFrameReadsBackWithItsIndicesAndPalette) {
    TempDirectory dir;
    // Taller than one stored block, and a pitch with bytes that are not part of the picture.
    const int width = 300, height = 400, pitch = 320;
    std::vector<unsigned char> indices(std::size_t(pitch) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Each row starts 65 higher than the one before (320 * 13 + 1 modulo 256), so a row read
        // from the wrong place does not match.
        indices[i] = static_cast<unsigned char>(i * 13 + i / 320);
    }
    std::vector<unsigned char> palette(768);
    for (int i = 0; i < 768; ++i) {
        palette[std::size_t(i)] = static_cast<unsigned char>(255 - i);
    }
    ASSERT_TRUE(
        HeadlessWritePng("frame.png", indices.data(), width, height, pitch, palette.data()));
    Png png = Read(ReadFileBytes("frame.png"));
    EXPECT_EQ(png.width, std::uint32_t(width));
    EXPECT_EQ(png.height, std::uint32_t(height));
    // Eight bits a pixel, palette colour, and zero for compression, filter and interlace. The
    // explicit length keeps the zero bytes in the string.
    EXPECT_EQ(png.header.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
    EXPECT_EQ(png.palette, std::string(palette.begin(), palette.end()));
    // Each row gains a leading filter byte: 301 * 400 = 120400 bytes, above the 65535 a stored
    // block can hold.
    ASSERT_EQ(png.raw.size(), std::size_t(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        ASSERT_EQ(png.raw[std::size_t(y) * (width + 1)], 0);
        ASSERT_EQ(png.raw.substr(std::size_t(y) * (width + 1) + 1, width),
                  std::string(indices.begin() + y * pitch, indices.begin() + y * pitch + width))
            << y;
    }
}

TEST(Png, NothingToWriteOrNowhereToWriteItIsRefused) {
    TempDirectory dir;
    EXPECT_FALSE(HeadlessWriteLastFramePng("none.png"));
    unsigned char pixel = 0, palette[768] = {};
    EXPECT_FALSE(HeadlessWritePng("missing/dir/x.png", &pixel, 1, 1, 1, palette));
    // A pitch of 1 cannot hold a row of width 2.
    EXPECT_FALSE(HeadlessWritePng("narrow.png", &pixel, 2, 1, 1, palette));
}

} // namespace
