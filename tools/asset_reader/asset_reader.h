// The art sources of assets/ as the tools see them: the named palette and the sprite pages
// drawn as grids of glyphs. Every reader throws std::runtime_error with "file:line: what".
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Colour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

struct Palette {
    std::array<Colour, 256> colours{};
    std::map<char, int> glyphs;
    std::map<std::string, int> names;

    // The entry of a colour name; throws for a name the palette does not define.
    int Index(const std::string& name) const;
};

constexpr int TRANSPARENT_ENTRY = 255;
constexpr char TRANSPARENT_GLYPH = '.';

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height entries, rows from the top

    unsigned char At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

struct SpritePage {
    int page = -1; // -1 when the file names no page (the icon)
    std::vector<Frame> frames;
};

Palette ReadPalette(const std::string& path);
SpritePage ReadSpritePage(const std::string& path, const Palette& palette);

std::string ReadTextFile(const std::string& path);
void WriteBinaryFile(const std::string& path, const std::string& bytes);
void AppendLe32(std::string& bytes, long value);
void AppendLe16(std::string& bytes, int value);

// Runs a tool's body and turns an exception into one message on stderr and exit code 1.
int RunTool(const char* name, const std::function<void()>& body);
