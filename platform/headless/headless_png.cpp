// Frames as indexed-colour PNG files: the picture's rows in stored (uncompressed) deflate
// blocks, which every viewer reads and which need no compression library.
#include "platform/headless.h"

#include <cstdint>
#include <cstdio>

namespace {

// Table-driven CRC-32, low bit first, as PNG chunks carry it. The table is filled on the first
// call; table[1] marks it as built, since table[0] is 0 even afterwards. The complement on entry
// and exit lets a caller pass an earlier result as crc and continue over further bytes.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size, std::uint32_t crc = 0) {
    static std::uint32_t table[256];
    if (table[1] == 0) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
    }
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void PutBe32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Appends one PNG chunk: length, four-letter type, data, CRC. The length counts the data alone but
// the CRC covers type and data, so start is taken after the length is written.
void Chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream of stored blocks over the filtered rows (filter byte 0 before each row).
std::vector<unsigned char> ZlibStored(const std::vector<unsigned char>& raw) {
    // The zlib header: deflate with a 32 KB window, the second byte making the pair a multiple of
    // 31 as the format demands.
    std::vector<unsigned char> out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets the final block a stream must end
    // with.
    do {
        // A stored block's length field has 16 bits. A 640 x 480 picture is 641 * 480 = 307680
        // bytes with its filter bytes: four full blocks and a last one of 45540.
        std::size_t size = std::min<std::size_t>(raw.size() - at, 65535);
        bool final = at + size == raw.size();
        out.push_back(final ? 1 : 0);
        // The length goes low byte first, then its complement, unlike the big-endian numbers
        // elsewhere in a PNG.
        out.push_back(static_cast<unsigned char>(size));
        out.push_back(static_cast<unsigned char>(size >> 8));
        out.push_back(static_cast<unsigned char>(~size));
        out.push_back(static_cast<unsigned char>(~size >> 8));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(at),
                   raw.begin() + std::ptrdiff_t(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, not of the blocks. Reducing at every step keeps both
    // sums below 65521, so b fits the upper half of the trailer.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(out, (b << 16) | a);
    return out;
}

} // namespace

bool HeadlessWritePng(const std::string& path, const unsigned char* indices, int width, int height,
                      int pitch, const unsigned char* palette768) {
    if (indices == nullptr || palette768 == nullptr || width <= 0 || height <= 0 || pitch < width) {
        return false;
    }
    std::vector<unsigned char> header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8 bits, indexed colour, no interlace

    std::vector<unsigned char> raw;
    raw.reserve(std::size_t(width + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const unsigned char* row = indices + std::size_t(y) * std::size_t(pitch);
        raw.insert(raw.end(), row, row + width);
    }

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", header);
    Chunk(png, "PLTE", std::vector<unsigned char>(palette768, palette768 + 768));
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may reach the disk only then.
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}
