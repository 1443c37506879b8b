// The letter glyphs are fitted to Unifont's 11,172 syllables so that the game's composition
// (one initial, one vowel and one final glyph ORed together, chosen by the game's set tables)
// reproduces them as closely as it can without showing a syllable that mixes two letters or
// doubles a stroke:
// - every pixel position is a search of its own over which glyphs light it, from "lit where
//   every syllable using the glyph shows it", flipping a glyph's pixel while that lowers the
//   number of wrong syllables;
// - a glyph lights only pixels most of its syllables show;
// - initial set 7, which Unifont draws two ways, takes whole shapes (hangul_shapes.cpp), and
//   the compound vowels keep off the initials' pixels;
// - where a vowel or final glyph still lays a stroke beside another letter's stroke, it gives
//   those pixels up and the search runs again.
#include "tools/fonts/hangul_fit.h"
#include "tools/fonts/hangul_shapes.h"

namespace hangul {

namespace {

struct Problem {
    std::vector<std::vector<int>> users; // syllables that draw each glyph
};

Problem MakeProblem() {
    Problem p;
    p.users.resize(GLYPHS);
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        for (int g : PartsOf(s).glyph) {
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
    PixelFit(const Problem& problem, const std::vector<char>& target)
        : problem_(problem), target_(target), lit_(GLYPHS, 0), locked_(GLYPHS, 0),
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
            delta += (after != t) - (before != t);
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
    std::vector<char> lit_;
    std::vector<char> locked_;
    std::vector<int> count_;
};

// Every pixel position is its own problem: which glyphs light it. Glyphs given beforehand
// (initial set 7) and pixels a glyph must stay off are locked; the rest is searched.
std::array<std::uint8_t, FILE_SIZE> FitPixels(const Problem& problem, const Targets& targets,
                                              const std::array<Bitmap, 20>& set7,
                                              const std::vector<Bitmap>& forbidden) {
    std::array<std::uint8_t, FILE_SIZE> file{};
    std::vector<char> target(targets.size());
    for (int pixel = 0; pixel < 256; ++pixel) {
        for (std::size_t s = 0; s < targets.size(); ++s) {
            target[s] = Ink(targets[s], pixel);
        }
        PixelFit fit(problem, target);
        for (int i = 1; i < 20; ++i) {
            fit.Lock(INITIAL_BASE + 7 * 20 + i, Ink(set7[std::size_t(i)], pixel));
        }
        for (int g = 0; g < GLYPHS; ++g) {
            if (Ink(forbidden[std::size_t(g)], pixel)) {
                fit.Lock(g, false);
            }
        }
        fit.KeepToMajorityInk();
        fit.StartFromCommonInk();
        fit.Descend();
        for (int g = 0; g < GLYPHS; ++g) {
            if (fit.Lit(g)) {
                int row = pixel / 16;
                int column = pixel % 16;
                file[std::size_t(g * 32 + row * 2 + column / 8)] |=
                    std::uint8_t(0x80 >> (column % 8));
            }
        }
    }
    return file;
}

} // namespace

std::array<std::uint8_t, FILE_SIZE> FitFont(const Targets& targets) {
    Problem problem = MakeProblem();
    std::array<Bitmap, 20> set7 = Set7Shapes(targets);
    std::vector<Bitmap> forbidden = CompoundVowelLimits(targets);
    std::array<std::uint8_t, FILE_SIZE> file = FitPixels(problem, targets, set7, forbidden);
    // A stroke taken away can let the search lay another beside a stroke; a few rounds settle.
    for (int round = 0; round < 8 && ForbidDoubledStrokes(file.data(), targets, forbidden);
         ++round) {
        file = FitPixels(problem, targets, set7, forbidden);
    }
    return file;
}

} // namespace hangul
