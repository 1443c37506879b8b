#include "tools/fonts/english_font.h"

namespace {

// The pictures the classic PC character set shows for the control codes 1-31 (and 127),
// which fit the 8-column cell where Unifont's own control-code glyphs are 16 wide.
constexpr std::uint32_t ControlPictures[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr std::uint32_t DeletePicture = 0x2302;

} // namespace

std::array<std::uint8_t, 2048> MakeEnglishFont(const unifont::Font& font, int* missing) {
    std::array<std::uint8_t, 2048> file{};
    *missing = 0;
    for (int c = 1; c < 128; ++c) {
        std::uint32_t code = c < 32     ? ControlPictures[c]
                             : c == 127 ? DeletePicture
                                        : std::uint32_t(c);
        auto it = font.find(code);
        if (it == font.end() || it->second.width != 8) {
            ++*missing;
            continue;
        }
        for (int r = 0; r < 16; ++r) {
            file[std::size_t(c * 16 + r)] = std::uint8_t(it->second.rows[std::size_t(r)] >> 8);
        }
    }
    return file;
}
