// make_icon PALETTE ICON.txt OUTPUT.ico
// Writes every frame of the icon source as a 32-bit image of one icon file, each with its
// transparency mask, so desktops read it whether they look at the alpha or the mask.
#include "asset_reader.h"

#include <stdexcept>

namespace {

std::string IconImage(const Frame& frame, const Palette& palette) {
    int maskRow = (frame.width + 31) / 32 * 4;
    std::string bytes;
    AppendLe32(bytes, 40); // the bitmap header's size
    AppendLe32(bytes, frame.width);
    AppendLe32(bytes, frame.height * 2); // the colour rows and the mask rows
    AppendLe16(bytes, 1);                // planes
    AppendLe16(bytes, 32);               // bits per pixel
    AppendLe32(bytes, 0);                // uncompressed
    AppendLe32(bytes, long(frame.width) * frame.height * 4 + long(maskRow) * frame.height);
    bytes.append(16, '\0'); // resolution and colour counts, unused
    // Bitmap rows run from the bottom up.
    for (int y = frame.height - 1; y >= 0; --y) {
        for (int x = 0; x < frame.width; ++x) {
            int entry = frame.At(x, y);
            const Colour& colour = palette.colours[std::size_t(entry)];
            bool clear = entry == TRANSPARENT_ENTRY;
            bytes.push_back(static_cast<char>(clear ? 0 : colour.blue));
            bytes.push_back(static_cast<char>(clear ? 0 : colour.green));
            bytes.push_back(static_cast<char>(clear ? 0 : colour.red));
            bytes.push_back(static_cast<char>(clear ? 0 : 255));
        }
    }
    for (int y = frame.height - 1; y >= 0; --y) {
        std::string row(std::size_t(maskRow), '\0');
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, y) == TRANSPARENT_ENTRY) {
                row[std::size_t(x / 8)] =
                    static_cast<char>(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
            }
        }
        bytes += row;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("make_icon", [&] {
        if (argc != 4) {
            throw std::runtime_error("usage: make_icon PALETTE ICON.txt OUTPUT.ico");
        }
        Palette palette = ReadPalette(argv[1]);
        SpritePage icon = ReadSpritePage(argv[2], palette);
        std::vector<std::string> images;
        for (const Frame& frame : icon.frames) {
            if (frame.width > 256 || frame.height > 256) {
                throw std::runtime_error(std::string(argv[2]) + ": icons are at most 256 x 256");
            }
            images.push_back(IconImage(frame, palette));
        }
        std::string bytes;
        AppendLe16(bytes, 0); // reserved
        AppendLe16(bytes, 1); // an icon, not a cursor
        AppendLe16(bytes, int(images.size()));
        long offset = 6 + 16 * long(images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            const Frame& frame = icon.frames[i];
            bytes.push_back(static_cast<char>(frame.width & 0xFF)); // 256 is written as 0
            bytes.push_back(static_cast<char>(frame.height & 0xFF));
            bytes.push_back(0); // no colour table
            bytes.push_back(0);
            AppendLe16(bytes, 1);  // planes
            AppendLe16(bytes, 32); // bits per pixel
            AppendLe32(bytes, long(images[i].size()));
            AppendLe32(bytes, offset);
            offset += long(images[i].size());
        }
        for (const std::string& image : images) {
            bytes += image;
        }
        WriteBinaryFile(argv[3], bytes);
    });
}
