// make_sprites PALETTE OUTPUT_DIR PAGE.txt...
// Writes each sprite page as OUTPUT_DIR/NAME.ani and the image list that loads them all.
#include "asset_reader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <tuple>

namespace {

const char ANI_SIGNATURE[] = "Quellbrand ANI FILE VER 2.0"; // 27 characters and the NUL

std::string AniFile(const SpritePage& page) {
    std::string bytes(ANI_SIGNATURE, sizeof ANI_SIGNATURE);
    AppendLe32(bytes, long(page.frames.size()));
    for (const Frame& frame : page.frames) {
        AppendLe32(bytes, frame.width);
        AppendLe32(bytes, frame.height);
        bytes.append(frame.pixels.begin(), frame.pixels.end());
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("make_sprites", [&] {
        if (argc < 4) {
            throw std::runtime_error("usage: make_sprites PALETTE OUTPUT_DIR PAGE.txt...");
        }
        Palette palette = ReadPalette(argv[1]);
        std::filesystem::path output = argv[2];
        std::vector<std::tuple<int, std::string>> list;
        for (int i = 3; i < argc; ++i) {
            std::filesystem::path source = argv[i];
            SpritePage page = ReadSpritePage(source.string(), palette);
            if (page.page < 0) {
                throw std::runtime_error(source.string() + ": names no page");
            }
            std::string name = source.stem().string() + ".ani";
            if (std::any_of(name.begin(), name.end(), [](char c) {
                    return c <= ' ' || static_cast<unsigned char>(c) > 126;
                })) {
                throw std::runtime_error(source.string() + ": the file name must be plain ASCII");
            }
            WriteBinaryFile((output / name).string(), AniFile(page));
            list.emplace_back(page.page, name);
        }
        // The game reads the list in CP949 with CR LF after every line, the last one too;
        // the names are plain ASCII, so they are the same bytes in either code.
        std::sort(list.begin(), list.end());
        std::string text;
        for (const auto& [page, name] : list) {
            text += std::to_string(page) + " " + name + "\r\n";
        }
        WriteBinaryFile((output / "이미지.txt").string(), text);
    });
}
