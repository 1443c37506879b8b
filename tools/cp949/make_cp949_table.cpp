// Writes platform/cp949_table.cpp from this machine's iconv: every two-byte CP949 pair with
// its code point. Run once and the output committed; tests/platform checks the committed table
// against iconv wherever iconv has CP949.
//     make_cp949_table platform/cp949_table.cpp
#include "platform/cp949_table.h"
#include "tools/cp949/iconv_decode.h"

#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <set>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cp949_table OUTPUT.cpp\n");
        return 2;
    }
    iconv_t cd = iconv_open("UTF-32LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "make_cp949_table: this iconv has no CP949\n");
        return 1;
    }
    // The table holds pairs only: single bytes must be ASCII and nothing more.
    for (int b = 0; b < 256; ++b) {
        unsigned char byte = static_cast<unsigned char>(b);
        char32_t c = IconvDecode(cd, &byte, 1);
        if ((b < 0x80 && c != static_cast<char32_t>(b)) || (b >= 0x80 && c != 0)) {
            std::fprintf(stderr, "make_cp949_table: single byte 0x%02X is not as expected\n", b);
            return 1;
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Made by tools/cp949 from glibc's iconv; do not edit.\n"
                 "#include \"platform/cp949_table.h\"\n\n"
                 "// clang-format off\n"
                 "const std::uint16_t CP949_TO_UNICODE[%d][CP949_TRAILS] = {\n",
                 CP949_LAST_LEAD - CP949_FIRST_LEAD + 1);
    std::set<char32_t> seen;
    int mapped = 0;
    for (int lead = 0; lead < 256; ++lead) {
        bool inTable = lead >= CP949_FIRST_LEAD && lead <= CP949_LAST_LEAD;
        if (inTable) {
            std::fprintf(out, "    { // 0x%02X", lead);
        }
        int column = 0;
        for (int trail = 0; trail < 256; ++trail) {
            unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
            char32_t c = lead >= 0x80 ? IconvDecode(cd, pair, 2) : 0;
            bool placed = inTable && Cp949TrailIndex(trail) >= 0;
            if (c != 0 && (!placed || c > 0xFFFF || !seen.insert(c).second)) {
                std::fprintf(stderr, "make_cp949_table: pair %02X %02X does not fit the table\n",
                             lead, trail);
                return 1;
            }
            if (placed) {
                std::fprintf(out, "%s0x%04X,", column % 11 == 0 ? "\n        " : " ",
                             static_cast<unsigned>(c));
                ++column;
            }
            mapped += c != 0;
        }
        if (inTable) {
            std::fprintf(out, "\n    },\n");
        }
    }
    std::fprintf(out, "};\n// clang-format on\n");
    iconv_close(cd);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("make_cp949_table: %d pairs\n", mapped);
    return 0;
}
