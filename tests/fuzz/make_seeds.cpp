// Makes the fuzz targets' seed corpora from the data directory the build made:
//     make_seeds <data directory> <seeds directory>
// writes <seeds>/<target>/<n> for every target, each input laid out as that target reads it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& directory, int number, const std::string& bytes) {
    fs::create_directories(directory);
    std::ofstream out(directory / std::to_string(number), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The image-list target: a byte of choices (what stands under the list's name, a failing
// call), a repeat count, two bytes of the list's length, the list, then the bytes it writes
// as the files a, b (the first half) and c (the first 40 bytes).
std::string ListInput(const std::string& list, const std::string& ani, int flags = 0,
                      int repeat = 0) {
    std::string input;
    input.push_back(static_cast<char>(flags));
    input.push_back(static_cast<char>(repeat));
    input.push_back(static_cast<char>(list.size() & 0xFF));
    input.push_back(static_cast<char>(list.size() >> 8));
    return input + list + ani;
}

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

const std::string AniSignature("Quellbrand ANI FILE VER 2.0\0", 28);

// A frame header of two 32-bit fields and the pixels given.
std::string AniFrame(std::uint32_t width, std::uint32_t height, std::size_t pixels) {
    return Le(width, 4) + Le(height, 4) + std::string(pixels, '\x2A');
}

// One input for each way an ANI file can end or be refused, and each field's edge.
std::vector<std::string> AniRefusals() {
    std::string one = AniSignature + Le(1, 4);
    std::string pageFull = AniSignature + Le(101, 4);
    for (int i = 0; i < 101; ++i) {
        pageFull += AniFrame(1, 1, 1);
    }
    return {
        "",
        "Quellbrand",
        std::string(28, 'Q') + Le(1, 4) + AniFrame(1, 1, 1),
        AniSignature,
        AniSignature + Le(2, 4),
        one + Le(1, 4),
        one + AniFrame(0xFFFF, 1, 0),
        one + AniFrame(1, 0xFFFF, 0),
        one + AniFrame(3, 3, 4),
        one + AniFrame(0, 0, 0),
        one + AniFrame(0x12340002, 0xABCD0001, 2),
        AniSignature + Le(0xFFFFFFFB, 4),
        AniSignature + Le(3, 4) + AniFrame(0x7FFF, 0x7FFF, 16) + AniFrame(2, 2, 4) +
            AniFrame(1, 1, 1),
        pageFull,
    };
}

// A PCX header (version 5, RLE, 8 bits, 640 x 480) and rows of runs that cross the row's end.
std::string PcxHeader() {
    std::string header = "\x0A\x05\x01\x08" + Le(0, 4) + Le(639, 2) + Le(479, 2);
    header.resize(128, '\0');
    return header;
}

std::vector<std::string> PcxRefusals() {
    std::string runs;
    for (int i = 0; i < 6000; ++i) {
        runs += i % 3 == 0 ? std::string("\xFF\x07") : std::string("\x05");
    }
    std::string palette = "\x0C" + std::string(768, '\x11');
    return {
        std::string(1, '\0') + std::string(100, '\x0A'),
        std::string(1, '\1') + PcxHeader() + "\xC3\x09\x01",
        std::string(1, '\0') + PcxHeader() + runs + palette,
        std::string(1, '\3') + PcxHeader() + runs,
    };
}

// An icon with one directory entry per image given as {entry width, bits, bitmap width,
// bitmap height (colour and mask rows), header size, rows of pixels present}.
struct IconPart {
    int entryWidth;
    int bits;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t header;
    int rows;
};

std::string Icon(const std::vector<IconPart>& parts, std::uint32_t reserved = 0,
                 std::uint32_t type = 1) {
    std::string file = Le(reserved, 2) + Le(type, 2) + Le(std::uint32_t(parts.size()), 2);
    std::string images;
    std::size_t offset = 6 + 16 * parts.size();
    for (const IconPart& part : parts) {
        file += std::string(1, static_cast<char>(part.entryWidth)) + std::string(3, '\0') +
                Le(1, 2) + Le(std::uint32_t(part.bits), 2) + Le(0, 4) +
                Le(std::uint32_t(offset + images.size()), 4);
        std::string bitmap = Le(part.header, 4) + Le(std::uint32_t(part.width), 4) +
                             Le(std::uint32_t(part.height), 4) + Le(1, 2) +
                             Le(std::uint32_t(part.bits), 2);
        // A header claimed larger than the file is left that way, not written out.
        bitmap.resize(part.header > 40 && part.header <= 4096 ? part.header : 40, '\0');
        int width = part.width > 0 && part.width <= 256 ? part.width : 1;
        bitmap += std::string(std::size_t(width) * 4 * std::size_t(part.rows), '\x55');
        images += bitmap;
    }
    return file + images;
}

std::vector<std::string> IconRefusals() {
    std::string noEntry = Le(0, 2) + Le(1, 2) + Le(1, 2) + "\x10";
    std::string farOffset =
        Le(0, 2) + Le(1, 2) + Le(1, 2) + std::string(12, '\0') + Le(0x7FFFFFFF, 4);
    std::string shortImage =
        Le(0, 2) + Le(1, 2) + Le(1, 2) + std::string(12, '\0') + Le(22, 4) + std::string(20, '\0');
    return {
        "",
        "\0\0\1",
        Icon({{2, 32, 2, 4, 40, 2}}, 1),
        Icon({{2, 32, 2, 4, 40, 2}}, 0, 2),
        Icon({}),
        noEntry,
        farOffset,
        shortImage,
        Icon({{2, 24, 2, 4, 40, 2}}),
        Icon({{0, 32, 256, 4, 40, 2}}),
        Icon({{2, 32, 0, 4, 40, 2}}),
        Icon({{2, 32, 2, 0, 40, 2}}),
        Icon({{2, 32, 300, 4, 40, 2}}),
        Icon({{2, 32, 2, 600, 40, 2}}),
        Icon({{2, 32, 2, 4, 20, 2}}),
        Icon({{2, 32, 2, 4, 0x7FFFFFF0, 2}}),
        Icon({{2, 32, 2, 4, 40, 1}}),
        Icon({{4, 32, 4, 8, 40, 4}, {2, 32, 2, 4, 40, 2}, {8, 32, 8, 16, 40, 8}}),
        Icon({{2, 32, 2, 4, 40, 2}}),
    };
}

// Lists that end in every way a line can: no line end, a CR last, a long line, a page
// without a name, pages out of range, more lines than any page holds, a list longer than
// one block.
std::vector<std::string> ListRefusals() {
    std::string longList = std::string(4500, 'x') + "\r\n0 c\r\n";
    return {
        "",
        "0 a",
        "0 a\r",
        "5\r\n0 a\r\n",
        "0 " + std::string(120, 'n') + "\r\n1 b\r\n",
        "100 a\r\n-1 b\r\n2147483647 c\r\n",
        "0 a\tb\r\n1\tc\r\n\r\n",
        longList,
    };
}

// CP949 and UTF-8 texts and names: Korean of both byte forms, a character beyond the basic
// plane, and sequences that are neither (a lone lead byte, an unmapped pair, a stray
// continuation byte, an overlong form, a surrogate, a code point beyond U+10FFFF).
std::vector<std::string> TextSeeds() {
    return {
        "abc.ani",
        "\xC0\xCC\xB9\xCC\xC1\xF6.txt",
        "\xEC\x9D\xB4\xEB\xAF\xB8\xEC\xA7\x80.txt",
        "\xF0\x9F\x8E\xAE",
        "\x81\x41\xC6\x52\xFE\xFE",
        "\xC9\xA1",
        "a\xB0",
        "\x80\xBF",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xC2\x41",
        "\xA5\xC1\xA1\xC6",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80\xF5",
        "\xE2\x82",
        "\xAC\x00\x41",
        "\x00\xAC\x00",
        std::string("\x00\x00\x41", 3),
        "\x01\xF6\x0E",
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds <data directory> <seeds directory>\n");
        return 2;
    }
    fs::path data = argv[1];
    fs::path seeds = argv[2];
    std::vector<fs::path> anis;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().extension() == ".ani") {
            anis.push_back(entry.path());
        }
    }
    std::sort(anis.begin(), anis.end());
    if (anis.empty()) {
        std::fprintf(stderr, "make_seeds: no ANI file in %s\n", argv[1]);
        return 1;
    }
    // The ANI target's first byte: what stands under the name, pages out of range.
    int n = 0;
    for (const fs::path& ani : anis) {
        Write(seeds / "fuzz_ani", n++, std::string(1, '\0') + Read(ani));
    }
    for (char flags : {'\1', '\2', '\3', '\x0C'}) {
        Write(seeds / "fuzz_ani", n++, std::string(1, flags) + Read(anis.front()));
    }
    for (const std::string& ani : AniRefusals()) {
        Write(seeds / "fuzz_ani", n++, std::string(1, '\0') + ani);
    }
    std::string realList = Read(data / "이미지.txt");
    n = 0;
    for (const fs::path& ani : anis) {
        Write(seeds / "fuzz_image_list", n++,
              ListInput("0 a\r\n1 b\r\n2 c\r\n\r\n3\r\n7 a\r\n", Read(ani)));
    }
    Write(seeds / "fuzz_image_list", n++, ListInput(realList, Read(anis.front())));
    for (const std::string& list : ListRefusals()) {
        Write(seeds / "fuzz_image_list", n++, ListInput(list, Read(anis.front())));
    }
    Write(seeds / "fuzz_image_list", n++, ListInput("0 a\r\n1 b\r\n2 c\r\n", "x"));
    // What stands under the list's name, and each failing call.
    for (int flags : {1, 2, 3, 1 << 2, 2 << 2, 3 << 2, 4 << 2, 5 << 2, 6 << 2, 7 << 2}) {
        Write(seeds / "fuzz_image_list", n++, ListInput(realList, Read(anis.front()), flags));
    }
    // A list past its megabyte and one past its last line, both from a few bytes repeated.
    // Each takes a tenth of a second or more, so they are kept apart from the fuzzing seeds
    // (seeds/<target>.limits): the coverage run replays them.
    Write(seeds / "fuzz_image_list.limits", 0,
          ListInput(std::string(5000, 'x') + "\r\n", "", 0x80, 220));
    std::string emptyLines;
    for (int i = 0; i < 40; ++i) {
        emptyLines += "\r\n";
    }
    Write(seeds / "fuzz_image_list.limits", 1, ListInput(emptyLines, "", 0x80, 255));
    // The picture target's first byte: 0 as the file is, an emptier or a fuller arena.
    std::string picture = Read(data / "back.pcx");
    n = 0;
    for (char mode : {'\0', '\2', '\6'}) {
        Write(seeds / "fuzz_pcx", n++, std::string(1, mode) + picture);
    }
    for (const std::string& file : PcxRefusals()) {
        Write(seeds / "fuzz_pcx", n++, file);
    }
    // Bits 5 and 6: nothing, a directory or a link to itself under the picture's name; bit 7:
    // the palette's read failing.
    for (char mode : {'\x20', '\x40', '\x60'}) {
        Write(seeds / "fuzz_pcx", n++, std::string(1, mode) + "x");
    }
    Write(seeds / "fuzz_pcx", n++, std::string(1, '\x80') + picture);
    n = 0;
    Write(seeds / "fuzz_icon", n++, Read(data / "pravlen.ico"));
    for (const std::string& file : IconRefusals()) {
        Write(seeds / "fuzz_icon", n++, file);
    }
    n = 0;
    for (const std::string& text : TextSeeds()) {
        Write(seeds / "fuzz_cp949", n, text);
        Write(seeds / "fuzz_file_names", n++, text);
    }
    // DrawText's target: a mode byte, x, y, style and colour (4 bytes each), then the text.
    n = 0;
    for (const std::string& text : {std::string("SCORE :100"), Read(data / "이미지.txt")}) {
        std::string input(1, '\0');
        for (int value : {40, 460, 1, 24}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                input.push_back(static_cast<char>((value >> shift) & 0xFF));
            }
        }
        Write(seeds / "fuzz_draw_text", n++, input + text);
    }
    // Every style bit on Korean and single-byte letters, a pen far right and far left, a
    // text longer than the buffer ending in a lead byte, and a format without conversions.
    const std::string korean = "\xB0\xA1\xC7\xD1\xB1\xDB\xB6\xF3 A\x88\x61\x8B\x41\x80\x41\xFC\x41";
    const struct {
        int mode;
        int x;
        int style;
        std::string text;
    } texts[] = {
        {0, 40, 0x1F, korean},
        {0, 40, 0x00, korean},
        {0, 40, 0x15, korean},
        {0, 40, 0x0A, korean},
        {0x80, 0x7FFFFFF0, 0x1F, korean},
        {0x80, -100000, 0x1F, korean},
        {1, 600, 0x1F, std::string(120, 'x') + "\xB0"},
        {0, 8, 0x03, std::string(99, 'y') + "\xB0"},
        {1, 0, 0x1F, "100%s %d %%"},
    };
    for (const auto& text : texts) {
        std::string input(1, static_cast<char>(text.mode));
        for (int value : {text.x, 200, text.style, 24}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                input.push_back(static_cast<char>((value >> shift) & 0xFF));
            }
        }
        Write(seeds / "fuzz_draw_text", n++, input + text.text);
    }
    return 0;
}
