// Writes english.fnt and hangul.fnt from GNU Unifont's unifont.hex.
//     make_fonts <unifont.hex[.gz]> <output directory> [--report]
// --report prints how closely the game's composition reproduces Unifont's syllables.
#include "tools/fonts/english_font.h"
#include "tools/fonts/hangul_fit.h"
#include "tools/fonts/unifont_hex.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Closes the file even after a short write, so the handle is released on either path. The result
// of fclose counts too: fwrite may only have filled the buffer, and a full disk can show up first
// when closing flushes it.
bool WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// Composes each syllable from the fitted file and counts the pixels that differ from its target;
// the mean is taken over all syllables, the exact ones included.
void PrintReport(const hangul::Targets& targets, const std::uint8_t* file) {
    int exact = 0;
    long wrong = 0;
    int worst = 0;
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        int n = hangul::WrongPixels(hangul::Compose(file, s), targets[std::size_t(s)]);
        exact += n == 0;
        wrong += n;
        worst = n > worst ? n : worst;
    }
    std::printf("hangul.fnt: %d of %d syllables pixel-exact, mean %.2f wrong pixels, worst %d\n",
                exact, unifont::SYLLABLES, double(wrong) / unifont::SYLLABLES, worst);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_fonts <unifont.hex> <output directory> [--report]\n");
        return 2;
    }
    unifont::Font font = unifont::Read(argv[1]);
    if (font.empty()) {
        std::fprintf(stderr, "make_fonts: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string out = argv[2];

    int missing = 0;
    auto english = MakeEnglishFont(font, &missing);
    // A blank English character only warns, while a missing syllable below ends the run before
    // either file is written.
    if (missing > 0) {
        std::fprintf(stderr, "make_fonts: %d characters of english.fnt left blank\n", missing);
    }

    hangul::Targets targets(unifont::SYLLABLES);
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        // The index is the distance from the first syllable, the same numbering Compose takes: 0
        // is U+AC00 and 11171 is U+D7A3.
        auto it = font.find(unifont::FIRST_SYLLABLE + std::uint32_t(s));
        if (it == font.end() || it->second.width != 16) {
            std::fprintf(stderr, "make_fonts: syllable U+%04X missing\n",
                         unsigned(unifont::FIRST_SYLLABLE) + unsigned(s));
            return 1;
        }
        targets[std::size_t(s)] = it->second.rows;
    }
    auto hangulFile = hangul::FitFont(targets);

    // The files are written in turn, so a failure on hangul.fnt leaves the new english.fnt in
    // place.
    if (!WriteFile(out + "/english.fnt", english.data(), english.size()) ||
        !WriteFile(out + "/hangul.fnt", hangulFile.data(), hangulFile.size())) {
        std::fprintf(stderr, "make_fonts: cannot write into %s\n", out.c_str());
        return 1;
    }
    if (argc > 3 && std::strcmp(argv[3], "--report") == 0) {
        PrintReport(targets, hangulFile.data());
    }
    return 0;
}
