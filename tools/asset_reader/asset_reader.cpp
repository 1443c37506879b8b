/*
 * Parses the palette and sprite text files and supplies the file, byte-order and error helpers the
 * asset tools share. A palette is read first, because a sprite page's glyphs are turned into entry
 * numbers through it. Both readers split the file into lines, strip comments from keyword lines
 * and stop at the first mistake by throwing. RunTool, wrapped around a tool's work, turns that
 * exception into a message and an exit code.
 */
#include "asset_reader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// Marked noreturn because callers go straight on to use the value they have just checked.
[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Element i is line i + 1 of the file, which the readers rely on for their messages. A trailing
// carriage return is dropped, so files with Windows line ends read the same.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Without a '#', find gives npos and substr keeps the whole line. With one, the cut falls there
// wherever it stands, so '#' cannot be the glyph of a palette entry.
std::string StripComment(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

// Takes a long so that a value such as 300 is refused before the narrowing to a byte could wrap it
// to 44.
int ColourValue(const std::string& path, int line, long value) {
    if (value < 0 || value > 255) {
        Fail(path, line, "colour value " + std::to_string(value) + " is not 0-255");
    }
    return int(value);
}

// Records one entry, keeping entry numbers, names and glyphs unique. The range check has to come
// first, since the entry indexes the arrays below.
void Define(Palette& palette, std::array<bool, 256>& defined, const std::string& path, int line,
            long entry, char glyph, Colour colour, const std::string& name) {
    if (entry < 0 || entry > 255) {
        Fail(path, line, "entry " + std::to_string(entry) + " is not 0-255");
    }
    if (defined[entry]) {
        Fail(path, line, "entry " + std::to_string(entry) + " is defined twice");
    }
    if (!palette.names.emplace(name, int(entry)).second) {
        Fail(path, line, "colour name " + name + " is used twice");
    }
    // '-' stands for no glyph, so it may be given to many entries. Such an entry can be reached by
    // name but not drawn in a sprite page.
    if (glyph != '-') {
        if (glyph == TRANSPARENT_GLYPH) {
            Fail(path, line, "\".\" is the transparent glyph and names no entry");
        }
        if (!palette.glyphs.emplace(glyph, int(entry)).second) {
            Fail(path, line, std::string("glyph ") + glyph + " is used twice");
        }
    }
    defined[entry] = true;
    palette.colours[entry] = colour;
}

Colour ReadColour(std::istringstream& in, const std::string& path, int line) {
    long r = -1, g = -1, b = -1;
    in >> r >> g >> b;
    // The stream stays failed after a bad or missing number, so one test covers all three.
    if (!in) {
        Fail(path, line, "expected three colour values");
    }
    return {static_cast<unsigned char>(ColourValue(path, line, r)),
            static_cast<unsigned char>(ColourValue(path, line, g)),
            static_cast<unsigned char>(ColourValue(path, line, b))};
}

} // namespace

int Palette::Index(const std::string& name) const {
    auto found = names.find(name);
    if (found == names.end()) {
        throw std::runtime_error("the palette has no colour named " + name);
    }
    return found->second;
}

// Blank and comment-only lines are skipped. Entries may come in whatever order, but all 256 must
// be defined by the end of the file.
Palette ReadPalette(const std::string& path) {
    Palette palette;
    std::array<bool, 256> defined{};
    std::vector<std::string> lines = Lines(ReadTextFile(path));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int number = int(i) + 1;
        std::istringstream in(StripComment(lines[i]));
        std::string keyword;
        if (!(in >> keyword)) {
            continue;
        }
        if (keyword == "entry") {
            long entry = -1;
            std::string glyph;
            in >> entry >> glyph;
            if (!in || glyph.size() != 1) {
                Fail(path, number, "expected: entry INDEX GLYPH RED GREEN BLUE NAME");
            }
            Colour colour = ReadColour(in, path, number);
            std::string name;
            if (!(in >> name)) {
                Fail(path, number, "the entry has no name");
            }
            Define(palette, defined, path, number, entry, glyph[0], colour, name);
        } else if (keyword == "ramp") {
            long first = -1, last = -1;
            in >> first >> last;
            // Refusing first > last keeps steps at 0 or more. The 0-255 range is left to Define,
            // which checks each entry of the ramp.
            if (!in || first > last) {
                Fail(path, number, "expected: ramp FIRST LAST  R G B  R G B  NAME");
            }
            Colour from = ReadColour(in, path, number);
            Colour to = ReadColour(in, path, number);
            std::string name;
            if (!(in >> name)) {
                Fail(path, number, "the ramp has no name");
            }
            long steps = last - first;
            for (long entry = first; entry <= last; ++entry) {
                long k = entry - first;
                auto mix = [&](unsigned char a, unsigned char b) {
                    // Both ends are hit exactly, and a ramp of one entry takes the first colour
                    // instead of dividing by zero. From red 10 to red 20 over entries 16-20, entry
                    // 17 has share 0.25 and 12.5 rounds to 13.
                    double share = steps == 0 ? 0.0 : double(k) / double(steps);
                    return static_cast<unsigned char>(std::lround(a + (b - a) * share));
                };
                // A ramp named sky over entries 16-20 defines sky_0 to sky_4, numbered from its
                // own start and not by entry.
                Define(palette, defined, path, number, entry, '-',
                       {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)},
                       name + "_" + std::to_string(k));
            }
        } else {
            Fail(path, number, "unknown keyword " + keyword);
        }
    }
    for (int entry = 0; entry < 256; ++entry) {
        if (!defined[entry]) {
            Fail(path, int(lines.size()), "entry " + std::to_string(entry) + " is not defined");
        }
    }
    return palette;
}

SpritePage ReadSpritePage(const std::string& path, const Palette& palette) {
    SpritePage page;
    std::vector<std::string> lines = Lines(ReadTextFile(path));
    std::size_t i = 0;
    while (i < lines.size()) {
        int number = int(i) + 1;
        // The index moves on here, so when a frame line has been parsed it already points at the
        // frame's first row.
        std::istringstream in(StripComment(lines[i++]));
        std::string keyword;
        if (!(in >> keyword)) {
            continue;
        }
        if (keyword == "page") {
            if (!(in >> page.page) || page.page < 0 || page.page > 99) {
                Fail(path, number, "expected: page NUMBER (0-99)");
            }
            continue;
        }
        if (keyword != "frame") {
            Fail(path, number, "unknown keyword " + keyword);
        }
        Frame frame;
        if (!(in >> frame.width >> frame.height) || frame.width < 1 || frame.height < 1 ||
            frame.width > 32767 || frame.height > 32767) {
            Fail(path, number, "expected: frame WIDTH HEIGHT (1-32767 each)");
        }
        frame.pixels.reserve(std::size_t(frame.width) * std::size_t(frame.height));
        // Row and line advance together, leaving i on the first line after the frame.
        for (int row = 0; row < frame.height; ++row, ++i) {
            if (i >= lines.size()) {
                Fail(path, int(i),
                     "the frame ends after " + std::to_string(row) + " of " +
                         std::to_string(frame.height) + " rows");
            }
            // Rows are taken raw: a comment, a trailing space or a blank line inside a frame
            // counts as row content.
            const std::string& text = lines[i];
            // A row may be shorter than the frame if its length divides the width; it is then
            // repeated. In a frame 6 wide, "ab" is read as "ababab", while a row of 4 fails. The
            // empty test must come first, or the remainder would divide by zero.
            if (text.empty() || frame.width % int(text.size()) != 0) {
                Fail(path, int(i) + 1,
                     "a row of " + std::to_string(text.size()) + " glyphs does not fill " +
                         std::to_string(frame.width) + " columns");
            }
            for (int x = 0; x < frame.width; ++x) {
                char glyph = text[std::size_t(x) % text.size()];
                // Handled before the lookup because Define never lets this glyph into the
                // palette's map.
                if (glyph == TRANSPARENT_GLYPH) {
                    frame.pixels.push_back(TRANSPARENT_ENTRY);
                    continue;
                }
                auto found = palette.glyphs.find(glyph);
                if (found == palette.glyphs.end()) {
                    Fail(path, int(i) + 1,
                         std::string("glyph ") + glyph + " is not in the palette");
                }
                frame.pixels.push_back(static_cast<unsigned char>(found->second));
            }
        }
        page.frames.push_back(std::move(frame));
    }
    if (page.frames.empty()) {
        Fail(path, int(lines.size()), "no frame");
    }
    return page;
}

// Binary mode keeps the bytes as stored; carriage returns are dealt with in Lines.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBinaryFile(const std::string& path, const std::string& bytes) {
    // Written beside the target and renamed over it, so a failed run leaves no half file.
    std::string temporary = path + ".partial";
    {
        // The inner block closes the stream before the rename. A failed open or write leaves the
        // stream in a failed state, so the test after flush catches those too.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            throw std::runtime_error(path + ": cannot be written");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error(path + ": cannot be written");
    }
}

// Low byte first: 0x12345678 becomes 78 56 34 12. Going through unsigned makes the shifts well
// defined for negative values, and -1 gives four FF bytes.
void AppendLe32(std::string& bytes, long value) {
    auto bits = static_cast<unsigned long>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// Keeps the low 16 bits: 640 is 0x0280 and becomes 80 02.
void AppendLe16(std::string& bytes, int value) {
    auto bits = static_cast<unsigned>(value);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>((bits >> 8) & 0xFF));
}

int RunTool(const char* name, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << "\n";
        return 1;
    }
}
