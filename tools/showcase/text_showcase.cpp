// Draws a page of Korean and ASCII text in every style through the game's DrawText, and the
// same text in Unifont's own glyphs beside it, into one PNG:
//     text_showcase <data directory> <unifont.hex> <output.png>
// The left half of each page is the game's drawing, the right half Unifont's; a label at the
// top of each half says which. The game clips its text to 640 columns, so every line fits.
#include "display/display.h"
#include "platform/headless.h"
#include "text/font.h"
#include "text/text.h"
#include "tools/fonts/unifont_hex.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PAGE_WIDTH = 1280;
constexpr int PAGE_HEIGHT = 480;
constexpr int PAGES = 3;
constexpr int LINE = 20;
constexpr int FIRST_LINE = 30; // below the labels

constexpr unsigned char PAPER = 0;
constexpr unsigned char INK = 1;
constexpr unsigned char GREY = 2;
constexpr unsigned char RULE = 3;
constexpr unsigned char RAMP = 16; // 16 colours from red to blue, for the gradient

struct Line {
    int style; // -1: shadow under plain text, -2: outline around it
    const char* utf8;
};

// Page 1: every style on a pangram and on ASCII.
const Line StylePage[] = {
    {0, "다람쥐 헌 쳇바퀴에 타고파. The quick brown fox, 0123456789!"},
    {0, "적을 모두 물리치고 점수를 모아 보세요. 생명은 스무 개입니다."},
    {0, "한글 글꼴 조합: 각 낙 닭 됐 뷁 쌰 쏼 웬 읭 흙 괜 왠 원 뭘 귀"},
    {STYLE_GRADIENT, "무지개 빛 글자 Gradient colours 가나다라마바사"},
    {STYLE_UNDERLINE, "밑줄 긋기 Underlined text 가 A 각 B"},
    {STYLE_BOLD, "굵은 글씨 Bold text 대한민국 만세"},
    {STYLE_SHADOW, "그림자만 Shadow only 그림자"},
    {STYLE_OUTLINE, "외곽선만 Outline only 외곽선"},
    {STYLE_OUTLINE | STYLE_BOLD, "굵은 외곽선 Outline and bold"},
    {STYLE_BOLD | STYLE_UNDERLINE, "굵은 밑줄 Bold underline 점수"},
    {STYLE_GRADIENT | STYLE_BOLD, "굵은 무지개 Gradient bold 게임"},
    {-1, "그림자 위에 글씨 Shadowed text 점수 100"},
    {-2, "외곽선 안에 글씨 Outlined text 생명 20"},
    {0, "SCORE :0   Esc push == Exit Mouse Click == Fire"},
    {0, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"},
};

std::string Utf8Of(std::uint32_t cp) {
    std::string s;
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
    return s;
}

// Pages 2 and 3, for each initial: the syllables whose letters need the most care, the
// compound vowels and ㅜ ㅠ without a final and with the finals ㄴ ㄹ ㅇ, five vowels on page 2
// and four on page 3.
std::string CompoundLine(int initial, int page) {
    const std::vector<int> medials[] = {{10, 11, 12, 15, 16}, {17, 20, 14, 18}};
    const int finals[] = {0, 4, 8, 21};
    std::string s;
    for (int m : medials[page - 1]) {
        if (!s.empty()) {
            s += ' ';
        }
        for (int f : finals) {
            s += Utf8Of(0xAC00u + std::uint32_t((initial - 1) * 588 + (m - 1) * 28 + f));
        }
    }
    return s;
}

bool ReadFile(const std::string& path, void* into, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fread(into, 1, size, file) == size;
    std::fclose(file);
    return ok;
}

void DrawStyled(int x, int y, int style, const std::string& johab) {
    if (style == -1) {
        DrawText(x, y, STYLE_SHADOW, GREY, "%s", johab.c_str());
        DrawText(x, y, 0, INK, "%s", johab.c_str());
    } else if (style == -2) {
        DrawText(x, y, STYLE_OUTLINE, RAMP + 2, "%s", johab.c_str());
        DrawText(x, y, 0, INK, "%s", johab.c_str());
    } else {
        DrawText(x, y, style, (style & STYLE_GRADIENT) ? RAMP : INK, "%s", johab.c_str());
    }
}

// Unifont's own glyphs of a UTF-8 text, 8 or 16 columns each.
void DrawUnifont(std::vector<unsigned char>& page, int x, int y, const std::string& utf8,
                 const unifont::Font& font, unsigned char colour = INK) {
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        }
        i += std::size_t(extra) + 1;
        auto it = font.find(cp);
        if (it == font.end()) {
            x += 8;
            continue;
        }
        const unifont::Glyph& g = it->second;
        for (int r = 0; r < 16; ++r) {
            for (int col = 0; col < g.width; ++col) {
                int px = x + col;
                if ((g.rows[std::size_t(r)] >> (15 - col)) & 1 && px < PAGE_WIDTH) {
                    page[std::size_t((y + r) * PAGE_WIDTH + px)] = colour;
                }
            }
        }
        x += g.width;
    }
}

void Palette(unsigned char* rgb) {
    std::memset(rgb, 0, 768);
    const unsigned char base[4][3] = {
        {255, 255, 250}, {20, 20, 30}, {170, 170, 180}, {200, 60, 60}};
    std::memcpy(rgb, base, sizeof base);
    for (int i = 0; i < 16; ++i) {
        unsigned char* p = rgb + 3 * (RAMP + i);
        p[0] = static_cast<unsigned char>(230 - i * 14);
        p[1] = static_cast<unsigned char>(40 + (i < 8 ? i * 20 : (15 - i) * 20));
        p[2] = static_cast<unsigned char>(40 + i * 13);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: text_showcase <data directory> <unifont.hex> <output.png>\n");
        return 2;
    }
    std::string data = argv[1];
    if (!ReadFile(data + "/hangul.fnt", &HangulFont, sizeof HangulFont) ||
        !ReadFile(data + "/english.fnt", EnglishFont, sizeof EnglishFont)) {
        std::fprintf(stderr, "text_showcase: cannot read the fonts in %s\n", data.c_str());
        return 1;
    }
    unifont::Font font = unifont::Read(argv[2], 0, 0xFFFF);
    if (font.empty()) {
        std::fprintf(stderr, "text_showcase: cannot read %s\n", argv[2]);
        return 1;
    }

    std::vector<unsigned char> image;
    for (int page = 0; page < PAGES; ++page) {
        std::vector<unsigned char> buffer(std::size_t(PAGE_WIDTH) * PAGE_HEIGHT, PAPER);
        BackBits = buffer.data();
        Pitch = PAGE_WIDTH;
        for (int y = 0; y < 480; ++y) {
            RowOffset[y] = y * PAGE_WIDTH;
        }
        for (int y = 0; y < PAGE_HEIGHT; ++y) {
            buffer[std::size_t(y * PAGE_WIDTH + 640)] = RULE;
        }
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            buffer[std::size_t((FIRST_LINE - 6) * PAGE_WIDTH + x)] = RULE;
        }
        std::string number = " (" + std::to_string(page + 1) + "/" + std::to_string(PAGES) + ")";
        DrawText(8, 4, 0, GREY, "%s", ("game: DrawText" + number).c_str());
        DrawUnifont(buffer, 648, 4, "Unifont" + number, font, GREY);
        int y = FIRST_LINE;
        if (page == 0) {
            for (const Line& line : StylePage) {
                DrawStyled(8, y, line.style, unifont::JohabFromUtf8(line.utf8));
                DrawUnifont(buffer, 648, y, line.utf8, font);
                y += LINE + 6;
            }
        } else {
            for (int i = 1; i < 20; ++i) {
                std::string text = CompoundLine(i, page);
                DrawStyled(8, y, 0, unifont::JohabFromUtf8(text));
                DrawUnifont(buffer, 648, y, text, font);
                y += LINE + 3;
            }
        }
        image.insert(image.end(), buffer.begin(), buffer.end());
    }
    BackBits = nullptr;

    unsigned char palette[768];
    Palette(palette);
    if (!HeadlessWritePng(argv[3], image.data(), PAGE_WIDTH, PAGE_HEIGHT * PAGES, PAGE_WIDTH,
                          palette)) {
        std::fprintf(stderr, "text_showcase: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
