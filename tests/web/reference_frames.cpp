// The headless backend's run that the browser test compares the page with: the first frames
// whole, and cut-outs of the figure after each step to the right, the cross-hair, the score
// at 0 and at 100, and the report of the run, written as one JSON file.
//     reference_frames OUTPUT.json
#include "game/objects.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int FIRST_FRAMES = 3;
constexpr int STEPS_RIGHT = 44;
constexpr int CROSS_X = 320;
constexpr int CROSS_Y = 240;

// A rectangle in frame pixels. Rgba does not clip, so it must lie wholly within the frame.
struct Box {
    int x, y, w, h;
};
constexpr Box FIGURE_BOX = {540, 195, 100, 70};
// The pointer's pixel is the middle one, with ten on each side: columns 310 to 330.
constexpr Box CROSS_BOX = {CROSS_X - 10, CROSS_Y - 10, 21, 21};
constexpr Box SCORE_BOX = {540, 5, 100, 26};

// Three bytes become four digits of six bits; a rest of one or two bytes is padded with "=". "A",
// 0x41, gives "QQ==", and empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts, a byte from 0x80 up could be sign-extended where char is signed, and
        // the digit index would run past the table.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                     (unsigned char)bytes[i + 2];
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return out;
}

// The frame's pixels as the canvas holds them: red, green, blue, opaque alpha.
std::string Rgba(const HeadlessFrame& frame, Box box) {
    std::string out;
    out.reserve(std::size_t(box.w) * box.h * 4);
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            // A pixel is an index into a palette of three bytes per colour: index 5 takes bytes 15
            // to 17.
            const unsigned char* rgb =
                &frame.palette[3 * frame.indices[std::size_t(y) * WIDTH + x]];
            out += {char(rgb[0]), char(rgb[1]), char(rgb[2]), char(255)};
        }
    }
    return out;
}

// The crops need no JSON escaping, since Base64 yields neither quotes nor backslashes.
std::string BoxJson(Box box, const std::vector<std::string>& crops) {
    std::string json = "{\"x\": " + std::to_string(box.x) + ", \"y\": " + std::to_string(box.y) +
                       ", \"w\": " + std::to_string(box.w) + ", \"h\": " + std::to_string(box.h) +
                       ", \"crops\": [";
    for (std::size_t i = 0; i < crops.size(); ++i) {
        json += (i ? ", \"" : "\"") + Base64(crops[i]) + "\"";
    }
    return json + "]}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_frames OUTPUT.json\n");
        return 2;
    }
    std::vector<std::string> first, figure, cross, score;
    std::string report;
    {
        TempDirectory directory;
        CopyDataDirectoryHere();
        // The figure steps right for STEPS_RIGHT frames from frame 3 and back left after
        // them; then the pointer moves, the score is set to 100 and Esc ends the game.
        const int rightFrom = 3;
        // With 44 steps, leftFrom is 47, leftTo 91, pointerAt 101 and scoreAt 111.
        const int leftFrom = rightFrom + STEPS_RIGHT;
        const int leftTo = leftFrom + STEPS_RIGHT;
        const int pointerAt = leftTo + 10;
        const int scoreAt = pointerAt + 10;
        // The hook sees frame n finished and prepares frame n + 1, so the crops are taken from the
        // last frame before any input is posted.
        HeadlessSetFrameHook([&](int n) {
            const HeadlessFrame& frame = *HeadlessLastFrame();
            if (n < FIRST_FRAMES) {
                first.push_back(Rgba(frame, {0, 0, WIDTH, HEIGHT}));
            }
            if (n == 0) {
                score.push_back(Rgba(frame, SCORE_BOX));
            }
            // Frame 0 gives the figure before any step, and frames 3 to 46 one crop per step: 45
            // in all.
            if (n == 0 || (n >= rightFrom && n < leftFrom)) {
                figure.push_back(Rgba(frame, FIGURE_BOX));
            }
            if (n == pointerAt) {
                cross.push_back(Rgba(frame, CROSS_BOX));
            }
            // The score is set in the hook of scoreAt, after that frame was composed, so 100 first
            // shows one frame later. Esc follows only once that crop is taken.
            if (n == scoreAt + 1) {
                score.push_back(Rgba(frame, SCORE_BOX));
                HeadlessKeyDown(VK_ESCAPE);
                HeadlessKeyUp(VK_ESCAPE);
            }
            // Messages posted here are taken by the next frame.
            if (n + 1 == rightFrom) {
                HeadlessKeyDown('D');
            } else if (n + 1 == leftFrom) {
                HeadlessKeyUp('D');
                HeadlessKeyDown('A');
            } else if (n + 1 == leftTo) {
                HeadlessKeyUp('A');
            } else if (n + 1 == pointerAt) {
                HeadlessMouseMove(CROSS_X, CROSS_Y);
            } else if (n == scoreAt) {
                Score = 100;
            }
        });
        RunWinMain();
        // The hook refers to locals of this block, so it is removed before they go.
        HeadlessSetFrameHook(nullptr);
        report = ReadReport();
    }
    // A run that stops before scoreAt + 1 lacks at least the second score crop, so no partial
    // reference is written.
    if (first.size() != FIRST_FRAMES || figure.size() != STEPS_RIGHT + 1 || cross.size() != 1 ||
        score.size() != 2 || report.empty()) {
        std::fprintf(stderr, "reference_frames: the headless run ended early\n");
        return 1;
    }
    std::string json = "{\"width\": 640, \"height\": 480, \"first\": [";
    for (std::size_t i = 0; i < first.size(); ++i) {
        json += (i ? ", \"" : "\"") + Base64(first[i]) + "\"";
    }
    // The report holds CP949 text and line breaks, which cannot stand raw in a JSON string, so it
    // goes in as Base64 too.
    json += "],\n\"figure\": " + BoxJson(FIGURE_BOX, figure) +
            ",\n\"cross\": " + BoxJson(CROSS_BOX, cross) + ",\n\"crossAt\": [" +
            std::to_string(CROSS_X) + ", " + std::to_string(CROSS_Y) +
            "],\n\"score\": " + BoxJson(SCORE_BOX, score) + ",\n\"report\": \"" + Base64(report) +
            "\"}\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    // A failed open leaves the stream in a failed state, so this check after the write catches
    // that as well.
    if (!out) {
        std::fprintf(stderr, "reference_frames: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
