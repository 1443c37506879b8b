// Makes the fuzz targets' seed corpora from the data directory the build made:
//     make_seeds <data directory> <seeds directory>
// writes <seeds>/<target>/<n> for every target, each input laid out as that target reads it.
#include <algorithm>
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

// The image-list target: two bytes of the list's length, the list, then the bytes it writes
// as the files a, b (the first half) and c (the first 40 bytes).
std::string ListInput(const std::string& list, const std::string& ani) {
    std::string input;
    input.push_back(static_cast<char>(list.size() & 0xFF));
    input.push_back(static_cast<char>(list.size() >> 8));
    return input + list + ani;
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
    int n = 0;
    for (const fs::path& ani : anis) {
        Write(seeds / "fuzz_ani", n++, Read(ani));
    }
    std::string realList = Read(data / "이미지.txt");
    n = 0;
    for (const fs::path& ani : anis) {
        Write(seeds / "fuzz_image_list", n++,
              ListInput("0 a\r\n1 b\r\n2 c\r\n\r\n3\r\n7 a\r\n", Read(ani)));
    }
    Write(seeds / "fuzz_image_list", n++, ListInput(realList, Read(anis.front())));
    // The picture target's first byte: 0 as the file is, an emptier or a fuller arena.
    std::string picture = Read(data / "back.pcx");
    n = 0;
    for (char mode : {'\0', '\2', '\6'}) {
        Write(seeds / "fuzz_pcx", n++, std::string(1, mode) + picture);
    }
    Write(seeds / "fuzz_icon", 0, Read(data / "pravlen.ico"));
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
    return 0;
}
