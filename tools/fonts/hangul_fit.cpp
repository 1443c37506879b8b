#include "tools/fonts/hangul_fit.h"

#include <cstdio>

namespace hangul {

namespace {

struct Problem {
    std::vector<Parts> parts;
    std::vector<std::vector<int>> users; // syllables that draw each glyph
};

Problem MakeProblem() {
    Problem p;
    p.users.resize(GLYPHS);
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        p.parts.push_back(PartsOf(s));
        for (int g : p.parts.back().glyph) {
            if (g >= 0) {
                p.users[std::size_t(g)].push_back(s);
            }
        }
    }
    return p;
}

// One pixel position: which glyphs light it, so that as few syllables as possible are wrong.
class PixelFit {
public:
    PixelFit(const Problem& problem, const std::vector<char>& target,
             const std::vector<int>& weight)
        : problem_(problem), target_(target), weight_(weight), lit_(GLYPHS, 0), locked_(GLYPHS, 0),
          count_(target.size(), 0) {}

    // A glyph whose shape is decided beforehand: the search leaves it as it is.
    void Lock(int g, bool lit) {
        if (lit != Lit(g)) {
            Flip(g);
        }
        locked_[std::size_t(g)] = 1;
    }

    // Lit where every syllable using the glyph has the pixel: nothing wrongly inked.
    void StartFromCommonInk() {
        for (int g = 0; g < GLYPHS; ++g) {
            const auto& users = problem_.users[std::size_t(g)];
            bool all = !users.empty();
            for (int s : users) {
                all = all && target_[std::size_t(s)];
            }
            if (all && !locked_[std::size_t(g)]) {
                Flip(g);
            }
        }
    }

    // A glyph lights only pixels that most of its syllables show: a pixel that only some of
    // them show belongs to the other letters of those syllables, and taking it would mix the
    // letters.
    void KeepToMajorityInk() {
        for (int g = 0; g < GLYPHS; ++g) {
            const auto& users = problem_.users[std::size_t(g)];
            int shown = 0;
            for (int s : users) {
                shown += target_[std::size_t(s)];
            }
            if (!locked_[std::size_t(g)] && shown * 2 < int(users.size())) {
                Lock(g, false);
            }
        }
    }

    int Delta(int g) const {
        int delta = 0;
        int step = lit_[std::size_t(g)] ? -1 : 1;
        for (int s : problem_.users[std::size_t(g)]) {
            int before = count_[std::size_t(s)] > 0;
            int after = count_[std::size_t(s)] + step > 0;
            int t = target_[std::size_t(s)];
            delta += weight_[std::size_t(s)] * ((after != t) - (before != t));
        }
        return delta;
    }

    void Flip(int g) {
        int step = lit_[std::size_t(g)] ? -1 : 1;
        lit_[std::size_t(g)] ^= 1;
        for (int s : problem_.users[std::size_t(g)]) {
            count_[std::size_t(s)] += step;
        }
    }

    void Descend() {
        bool improved = true;
        while (improved) {
            improved = false;
            for (int g = 0; g < GLYPHS; ++g) {
                if (!locked_[std::size_t(g)] && !problem_.users[std::size_t(g)].empty() &&
                    Delta(g) < 0) {
                    Flip(g);
                    improved = true;
                }
            }
        }
    }

    bool Lit(int g) const { return lit_[std::size_t(g)] != 0; }

private:
    const Problem& problem_;
    const std::vector<char>& target_;
    const std::vector<int>& weight_;
    std::vector<char> lit_;
    std::vector<char> locked_;
    std::vector<int> count_;
};

int Syllable(int initial, int medial, int final) {
    return (initial - 1) * 588 + (medial - 1) * 28 + final;
}

Bitmap CommonInk(const Targets& targets, int initial, const std::vector<int>& medials) {
    Bitmap ink;
    ink.fill(0xFFFF);
    for (int m : medials) {
        for (int f = 1; f < 28; ++f) {
            const Bitmap& t = targets[std::size_t(Syllable(initial, m, f))];
            for (int r = 0; r < 16; ++r) {
                ink[std::size_t(r)] &= t[std::size_t(r)];
            }
        }
    }
    return ink;
}

// Initial set 7 serves two vowel groups that Unifont draws with different initials; a glyph
// fitted pixel by pixel would mix the two shapes, so each letter takes one group's shape whole:
// the ink its syllables share, less the vowel's ink that every initial shares.
std::array<Bitmap, 20> InitialShapes(const Targets& targets, const std::vector<int>& medials) {
    std::array<Bitmap, 20> shapes{};
    Bitmap vowel;
    vowel.fill(0xFFFF);
    for (int i = 1; i < 20; ++i) {
        shapes[std::size_t(i)] = CommonInk(targets, i, medials);
        for (int r = 0; r < 16; ++r) {
            vowel[std::size_t(r)] &= shapes[std::size_t(i)][std::size_t(r)];
        }
    }
    for (int i = 1; i < 20; ++i) {
        for (int r = 0; r < 16; ++r) {
            shapes[std::size_t(i)][std::size_t(r)] &= std::uint16_t(~vowel[std::size_t(r)]);
        }
    }
    return shapes;
}

// The vowel's and final's ink of a group of syllables: pixels that at least a quarter of them
// light outside their initial.
Bitmap FrequentInk(const Targets& targets, const std::vector<int>& medials,
                   const std::array<Bitmap, 20>& initials) {
    std::array<int, 256> lit{};
    int syllables = 0;
    for (int i = 1; i < 20; ++i) {
        for (int m : medials) {
            for (int f = 1; f < 28; ++f) {
                const Bitmap& t = targets[std::size_t(Syllable(i, m, f))];
                for (int p = 0; p < 256; ++p) {
                    unsigned bit = 0x8000u >> (p % 16);
                    bool own = (initials[std::size_t(i)][std::size_t(p / 16)] & bit) != 0;
                    lit[std::size_t(p)] += !own && (t[std::size_t(p / 16)] & bit) != 0;
                }
                ++syllables;
            }
        }
    }
    Bitmap ink{};
    for (int p = 0; p < 256; ++p) {
        if (lit[std::size_t(p)] * 4 >= syllables) {
            ink[std::size_t(p / 16)] |= std::uint16_t(0x8000u >> (p % 16));
        }
    }
    return ink;
}

// Unifont draws the initials of ㅝ ㅞ ㅟ with a final higher than those of ㅘ ㅙ ㅚ ㅢ. The
// lower shapes serve more syllables; a letter whose lower shape would lay a horizontal stroke
// onto the bar of ㅜ takes the higher shape instead, so that no two strokes run together.
std::array<Bitmap, 20> ChooseSet7Shapes(const Targets& targets) {
    const std::vector<int> lowGroup = {10, 11, 12, 20};
    const std::vector<int> highGroup = {15, 16, 17};
    std::array<Bitmap, 20> low = InitialShapes(targets, lowGroup);
    std::array<Bitmap, 20> high = InitialShapes(targets, highGroup);
    Bitmap bar = FrequentInk(targets, highGroup, high);
    std::array<Bitmap, 20> chosen = low;
    for (int i = 1; i < 20; ++i) {
        for (int r = 0; r < 16; ++r) {
            unsigned overlap = low[std::size_t(i)][std::size_t(r)] & bar[std::size_t(r)];
            if ((overlap & (overlap >> 1)) != 0) {
                chosen[std::size_t(i)] = high[std::size_t(i)];
            }
        }
    }
    return chosen;
}

// The compound vowels with a final have glyphs of their own (medial sets 2 and 3), which the
// search would use to draw pieces of the other group's initials. They keep to the vowel's ink:
// no pixel of an initial's shape unless the vowel itself often shows it.
std::vector<Bitmap> CompoundVowelLimits(const Targets& targets) {
    const std::vector<int> lowGroup = {10, 11, 12, 20};
    const std::vector<int> highGroup = {15, 16, 17};
    std::array<Bitmap, 20> low = InitialShapes(targets, lowGroup);
    std::array<Bitmap, 20> high = InitialShapes(targets, highGroup);
    std::vector<Bitmap> forbidden(GLYPHS, Bitmap{});
    for (int m = 1; m < 22; ++m) {
        if (InitialSetWithFinal[m] != 7) {
            continue;
        }
        bool highVowel = m >= 15 && m <= 17;
        Bitmap vowel = FrequentInk(targets, {m}, highVowel ? high : low);
        for (int set = 2; set < 4; ++set) {
            Bitmap& limit = forbidden[std::size_t(MEDIAL_BASE + set * 22 + m)];
            for (int i = 1; i < 20; ++i) {
                if ((MedialSetWithFinal[i] == set)) {
                    for (int r = 0; r < 16; ++r) {
                        limit[std::size_t(r)] |= low[std::size_t(i)][std::size_t(r)] |
                                                 high[std::size_t(i)][std::size_t(r)];
                    }
                }
            }
            for (int r = 0; r < 16; ++r) {
                limit[std::size_t(r)] &= std::uint16_t(~vowel[std::size_t(r)]);
            }
        }
    }
    return forbidden;
}

} // namespace

std::array<std::uint8_t, FILE_SIZE> FitFont(const Targets& targets) {
    std::array<Bitmap, 20> set7 = ChooseSet7Shapes(targets);
    Problem problem = MakeProblem();
    std::vector<Bitmap> forbidden = CompoundVowelLimits(targets);
    std::vector<int> weight(targets.size(), 1);
    std::array<std::uint8_t, FILE_SIZE> file{};
    std::vector<char> target(targets.size());
    for (int pixel = 0; pixel < 256; ++pixel) {
        int row = pixel / 16;
        int column = pixel % 16;
        for (std::size_t s = 0; s < targets.size(); ++s) {
            target[s] = (targets[s][std::size_t(row)] >> (15 - column)) & 1;
        }
        PixelFit fit(problem, target, weight);
        for (int i = 1; i < 20; ++i) {
            fit.Lock(INITIAL_BASE + 7 * 20 + i,
                     (set7[std::size_t(i)][std::size_t(row)] >> (15 - column)) & 1);
        }
        for (int g = 0; g < GLYPHS; ++g) {
            if ((forbidden[std::size_t(g)][std::size_t(row)] >> (15 - column)) & 1) {
                fit.Lock(g, false);
            }
        }
        fit.KeepToMajorityInk();
        fit.StartFromCommonInk();
        fit.Descend();
        for (int g = 0; g < GLYPHS; ++g) {
            if (fit.Lit(g)) {
                file[std::size_t(g * 32 + row * 2 + column / 8)] |=
                    std::uint8_t(0x80 >> (column % 8));
            }
        }
    }
    return file;
}

} // namespace hangul
