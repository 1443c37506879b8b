// Reading GNU Unifont's unifont.hex (plain or gzipped) and the numbering of Hangul syllables
// shared by the font tool, the showcase and the font tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace unifont {

// A glyph of 16 rows, each as 16 bits with bit 15 the leftmost column; an 8-wide glyph
// has its ink in bits 15-8.
struct Glyph {
    int width = 0;
    std::array<std::uint16_t, 16> rows{};
};

using Font = std::map<std::uint32_t, Glyph>;

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// One line "XXXX:hex digits"; false for a line that is not a 8x16 or 16x16 glyph.
inline bool ParseLine(const std::string& line, std::uint32_t& code, Glyph& glyph) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    code = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        int d = HexDigit(line[i]);
        if (d < 0) {
            return false;
        }
        code = code * 16 + std::uint32_t(d);
    }
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == '\n')) {
        bits.pop_back();
    }
    if (bits.size() != 32 && bits.size() != 64) {
        return false;
    }
    glyph.width = bits.size() == 32 ? 8 : 16;
    int digitsPerRow = glyph.width / 4;
    for (int r = 0; r < 16; ++r) {
        unsigned value = 0;
        for (int d = 0; d < digitsPerRow; ++d) {
            int v = HexDigit(bits[std::size_t(r * digitsPerRow + d)]);
            if (v < 0) {
                return false;
            }
            value = value * 16 + unsigned(v);
        }
        glyph.rows[std::size_t(r)] = std::uint16_t(glyph.width == 8 ? value << 8 : value);
    }
    return true;
}

// Reads the glyphs whose code lies in [first, last]; a name ending in ".gz" is read through
// gzip. Empty when the file cannot be read.
inline Font Read(const std::string& path, std::uint32_t first = 0, std::uint32_t last = 0x10FFFF) {
    Font font;
    bool gz = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
    std::FILE* file =
        gz ? popen(("gzip -dc '" + path + "'").c_str(), "r") : std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return font;
    }
    char buffer[256];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        line += buffer;
        if (line.empty() || line.back() != '\n') {
            continue;
        }
        std::uint32_t code;
        Glyph glyph;
        if (ParseLine(line, code, glyph) && code >= first && code <= last) {
            font[code] = glyph;
        }
        line.clear();
    }
    if (gz) {
        pclose(file);
    } else {
        std::fclose(file);
    }
    return font;
}

// The 11,172 precomposed syllables: index = (initial - 1) * 588 + (medial - 1) * 28 + final,
// with the letter numbers of the game's Korean font (initial 1-19, medial 1-21, final 0-27).
constexpr std::uint32_t FIRST_SYLLABLE = 0xAC00;
constexpr int SYLLABLES = 11172;

struct Letters {
    int initial;
    int medial;
    int final;
};

inline Letters LettersOf(int syllable) {
    return {syllable / 588 + 1, syllable % 588 / 28 + 1, syllable % 28};
}

// The two-byte Johab code of a syllable, first byte high.
inline std::uint16_t JohabOf(int syllable) {
    static const int medialField[22] = {0,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14,
                                        15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
    Letters l = LettersOf(syllable);
    int finalField = l.final == 0 ? 1 : (l.final <= 16 ? l.final + 1 : l.final + 2);
    return std::uint16_t(0x8000 | ((l.initial + 1) << 10) | (medialField[l.medial] << 5) |
                         finalField);
}

// The Johab bytes of a UTF-8 text: ASCII as it is, precomposed syllables as two bytes,
// anything else as '?'.
inline std::string JohabFromUtf8(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = c;
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra > 0) {
            cp = c & (0x3F >> extra);
        }
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        }
        i += std::size_t(extra) + 1;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp >= FIRST_SYLLABLE && cp < FIRST_SYLLABLE + SYLLABLES) {
            std::uint16_t code = JohabOf(int(cp - FIRST_SYLLABLE));
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace unifont
