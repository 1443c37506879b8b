// make_background PALETTE SCENE SPRITE_DIR OUTPUT.pcx
// Draws the scene script into a 640 x 480 picture and writes it as an 8-bit PCX file with
// the palette at its end.
#include "asset_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr double PI = 3.14159265358979323846;

using Picture = std::vector<unsigned char>;

// Drops points outside the picture, so shapes and sprites may hang over its edges.
void Put(Picture& picture, int x, int y, int colour) {
    if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) {
        picture[std::size_t(y) * WIDTH + x] = static_cast<unsigned char>(colour);
    }
}

// An ordered 4 x 4 dither between neighbouring entries of a ramp, so the bands blend.
int Dithered(int first, int last, double position, int x, int y) {
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Expects first <= last. With entries 10 to 14 and position 0.3, the scaled position is 1.2:
    // step 1, rest 0.2. Then 0.2 * 16 = 3.2 exceeds the thresholds 0.5, 1.5 and 2.5 only, so 3
    // pixels of each 4 x 4 block take entry 12 and the other 13 take 11.
    position = std::clamp(position, 0.0, 1.0) * (last - first);
    int step = int(position);
    double rest = position - step;
    int entry = first + step + (rest * 16 > BAYER[y & 3][x & 3] + 0.5 ? 1 : 0);
    return std::min(entry, last);
}

// The state the script's commands share. Each command paints over what is already in the picture,
// so script order is layering order, starting from entry 0 everywhere. The palette is held by
// reference and must outlive the scene.
struct Scene {
    const Palette& palette;
    std::filesystem::path sprites;
    std::map<std::string, SpritePage> pages;
    Picture picture = Picture(std::size_t(WIDTH) * HEIGHT, 0);

    void Command(std::istringstream& in, const std::string& keyword);
    int Colour(std::istringstream& in) {
        std::string name;
        if (!(in >> name)) {
            throw std::runtime_error("a colour name is missing");
        }
        return palette.Index(name);
    }
    // Reads a page file on first use and keeps it for later sprites. The returned reference stays
    // valid as more pages are added, because std::map does not move its elements.
    const SpritePage& Page(const std::string& name) {
        auto found = pages.find(name);
        if (found == pages.end()) {
            std::string path = (sprites / (name + ".txt")).string();
            found = pages.emplace(name, ReadSpritePage(path, palette)).first;
        }
        return found->second;
    }
};

// Operands are consumed from the stream as the variables are declared, so the order of the
// declarations is the script's operand order and must not be changed.
void Scene::Command(std::istringstream& in, const std::string& keyword) {
    auto number = [&] {
        double value = 0;
        if (!(in >> value)) {
            throw std::runtime_error("a number is missing");
        }
        return value;
    };
    if (keyword == "gradient") {
        int y0 = int(number()), y1 = int(number());
        int first = Colour(in), last = Colour(in);
        for (int y = std::max(y0, 0); y <= std::min(y1, HEIGHT - 1); ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // Both end rows are included, and the + 1 keeps the last one just short of
                // position 1: for rows 0 to 99, row 99 is at 0.99. The position counts from y0
                // even when the top is clipped, so a gradient starting above the picture enters
                // part-way.
                Put(picture, x, y, Dithered(first, last, double(y - y0) / (y1 - y0 + 1), x, y));
            }
        }
    } else if (keyword == "disc" || keyword == "ellipse") {
        double cx = number(), cy = number(), rx = number();
        // A disc has one radius, so no fourth number is read and the colour name follows directly.
        double ry = keyword == "disc" ? rx : number();
        int colour = Colour(in);
        // The box is one pixel wider on each side because int() cuts towards zero; the test inside
        // decides which pixels belong.
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y) {
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) {
                    Put(picture, x, y, colour);
                }
            }
        }
    } else if (keyword == "ridge") {
        double top = number(), a1 = number(), w1 = number(), a2 = number(), w2 = number();
        int first = Colour(in), last = Colour(in);
        for (int x = 0; x < WIDTH; ++x) {
            // One full turn spans the picture's width, so w1 and w2 count the waves across it.
            // Whole numbers make the left and right edges meet.
            double turn = 2 * PI * x / WIDTH;
            int edge =
                int(std::lround(top + a1 * std::sin(w1 * turn) + a2 * std::sin(w2 * turn + 1)));
            // The loop runs only where edge < HEIGHT, so the divisor below is positive. The ramp
            // is stretched between each column's own edge and the bottom, so the shading follows
            // the ridge line.
            for (int y = std::max(edge, 0); y < HEIGHT; ++y) {
                Put(picture, x, y, Dithered(first, last, double(y - edge) / (HEIGHT - edge), x, y));
            }
        }
    } else if (keyword == "sprite") {
        std::string name;
        in >> name;
        int index = int(number()), left = int(number()), top = int(number());
        const SpritePage& page = Page(name);
        // The sign is tested first, as a negative index would turn into a huge one in the cast.
        if (index < 0 || std::size_t(index) >= page.frames.size()) {
            throw std::runtime_error(name + " has no frame " + std::to_string(index));
        }
        const Frame& frame = page.frames[std::size_t(index)];
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (frame.At(x, y) != TRANSPARENT_ENTRY) {
                    Put(picture, left + x, top + y, frame.At(x, y));
                }
            }
        }
    } else {
        throw std::runtime_error("unknown keyword " + keyword);
    }
}

// One row's run-length code: runs of up to 63 equal bytes, never across the row's end; a
// single byte below 192 stands for itself, anything else is a run.
void EncodeRow(std::string& bytes, const unsigned char* row) {
    int x = 0;
    while (x < WIDTH) {
        int run = 1;
        // The bounds test precedes the read, so the byte after the row is not touched. A row of
        // 640 equal bytes becomes ten runs of 63 and one of 10, 22 bytes in all.
        while (x + run < WIDTH && run < 63 && row[x + run] == row[x]) {
            ++run;
        }
        // A byte of 192 or more is read as a count, so even a lone 200 has to be written as 193,
        // 200. Five bytes of 7 become 197, 7.
        if (run > 1 || row[x] >= 192) {
            bytes.push_back(static_cast<char>(192 + run));
        }
        bytes.push_back(static_cast<char>(row[x]));
        x += run;
    }
}

std::string PcxFile(const Picture& picture, const Palette& palette) {
    std::string bytes;
    bytes.push_back(10);          // maker mark
    bytes.push_back(5);           // version 5: 256 colours with a palette at the end
    bytes.push_back(1);           // run-length coded
    bytes.push_back(8);           // bits per pixel
    AppendLe16(bytes, 0);         // left
    AppendLe16(bytes, 0);         // top
    AppendLe16(bytes, WIDTH - 1); // right
    AppendLe16(bytes, HEIGHT - 1);
    AppendLe16(bytes, 72); // dots per inch
    AppendLe16(bytes, 72);
    bytes.append(48, '\0'); // the 16-colour palette, unused
    bytes.push_back(0);     // reserved
    bytes.push_back(1);     // one plane
    AppendLe16(bytes, WIDTH);
    AppendLe16(bytes, 1); // palette kind: colour
    AppendLe16(bytes, WIDTH);
    AppendLe16(bytes, HEIGHT);
    // The fields above take 74 bytes; the zeros fill the header to the fixed 128, after which the
    // rows begin.
    bytes.resize(128, '\0');
    for (int y = 0; y < HEIGHT; ++y) {
        EncodeRow(bytes, &picture[std::size_t(y) * WIDTH]);
    }
    // The marker and 768 colour bytes must be the last 769 bytes, since readers look for the
    // palette from the end of the file.
    bytes.push_back(12);
    for (const Colour& colour : palette.colours) {
        bytes.push_back(static_cast<char>(colour.red));
        bytes.push_back(static_cast<char>(colour.green));
        bytes.push_back(static_cast<char>(colour.blue));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("make_background", [&] {
        if (argc != 5) {
            throw std::runtime_error("usage: make_background PALETTE SCENE SPRITE_DIR OUTPUT.pcx");
        }
        Palette palette = ReadPalette(argv[1]);
        Scene scene{palette, argv[3], {}};
        std::istringstream script(ReadTextFile(argv[2]));
        std::string line;
        for (int number = 1; std::getline(script, line); ++number) {
            std::istringstream in(line.substr(0, line.find('#')));
            std::string keyword;
            if (!(in >> keyword)) {
                continue;
            }
            try {
                scene.Command(in, keyword);
            } catch (const std::exception& error) {
                // Adds the script's name and line to errors thrown without them. An error from a
                // sprite file keeps its own file and line behind this prefix.
                throw std::runtime_error(std::string(argv[2]) + ":" + std::to_string(number) +
                                         ": " + error.what());
            }
        }
        // Reached only when the whole script has run, so a mistake in it leaves an existing output
        // file as it was.
        WriteBinaryFile(argv[4], PcxFile(scene.picture, palette));
    });
}
