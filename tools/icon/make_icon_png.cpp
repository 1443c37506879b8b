// make_icon_png PALETTE ICON.txt SIZE OUTPUT.png
// Draws the icon at SIZE x SIZE pixels for desktops and web pages: the largest frame whose size
// divides SIZE, each pixel a square block, so the pixel art stays sharp; where none divides it,
// the largest frame scaled with nearest neighbour.
#include "asset_reader.h"

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Most significant byte first, as PNG stores its numbers: 640, which is 0x280, becomes 00 00 02
// 80.
void AppendBe32(std::string& bytes, unsigned long value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The length counts the data alone, but the checksum covers the type as well: the 13 bytes of IHDR
// are summed as 17. The type must be four characters long.
void Chunk(std::string& png, const char* type, const std::string& data) {
    AppendBe32(png, data.size());
    std::string body = std::string(type) + data;
    png += body;
    AppendBe32(png, crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
}

// Needs at least one frame, which main checks first, and returns a reference into the icon, so the
// icon must outlive it. With square frames of 16, 32 and 48, size 64 picks 32, and size 100, which
// none divides, falls back to 48.
const Frame& ChooseFrame(const SpritePage& icon, int size) {
    const Frame* best = nullptr;
    for (const Frame& frame : icon.frames) {
        bool divides = frame.width == frame.height && size % frame.width == 0;
        bool larger = best == nullptr || frame.width > best->width;
        if (divides && larger) {
            best = &frame;
        }
    }
    // The fallback compares widths only and accepts a frame that is not square; Pixels then scales
    // each axis by itself.
    if (best == nullptr) {
        for (const Frame& frame : icon.frames) {
            if (best == nullptr || frame.width > best->width) {
                best = &frame;
            }
        }
    }
    return *best;
}

// Rows of RGBA pixels, each behind PNG's filter byte 0.
std::string Pixels(const Frame& frame, const Palette& palette, int size) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            // Integer division rounds down, so the source index stays below the frame's width and
            // height. A 32-wide frame at size 64 reads column 0 for x 0 and 1, and column 31 for x
            // 62 and 63.
            int entry = frame.At(x * frame.width / size, y * frame.height / size);
            const Colour& colour = palette.colours[std::size_t(entry)];
            bool clear = entry == TRANSPARENT_ENTRY;
            raw.push_back(static_cast<char>(clear ? 0 : colour.red));
            raw.push_back(static_cast<char>(clear ? 0 : colour.green));
            raw.push_back(static_cast<char>(clear ? 0 : colour.blue));
            raw.push_back(static_cast<char>(clear ? 0 : 255));
        }
    }
    return raw;
}

std::string Compressed(const std::string& raw) {
    // compressBound gives the largest size the result can need; compress2 takes it as the capacity
    // and replaces it with the length written, to which the string is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK) {
        throw std::runtime_error("zlib could not compress the picture");
    }
    out.resize(size);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("make_icon_png", [&] {
        if (argc != 5) {
            throw std::runtime_error("usage: make_icon_png PALETTE ICON.txt SIZE OUTPUT.png");
        }
        Palette palette = ReadPalette(argv[1]);
        SpritePage icon = ReadSpritePage(argv[2], palette);
        int size = std::stoi(argv[3]);
        if (icon.frames.empty() || size < 1 || size > 1024) {
            throw std::runtime_error("make_icon_png: no frame, or a size outside 1-1024");
        }
        std::string header;
        AppendBe32(header, unsigned(size));
        AppendBe32(header, unsigned(size));
        // The explicit length keeps the zero bytes; built from the bare literal, the string would
        // end after two. With the two sizes this makes the 13 bytes IHDR must have.
        header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
        std::string png = "\x89PNG\r\n\x1A\n";
        Chunk(png, "IHDR", header);
        Chunk(png, "IDAT", Compressed(Pixels(ChooseFrame(icon, size), palette, size)));
        Chunk(png, "IEND", "");
        WriteBinaryFile(argv[4], png);
    });
}
