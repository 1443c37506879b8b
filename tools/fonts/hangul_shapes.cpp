#include "tools/fonts/hangul_shapes.h"

#include <algorithm>

namespace hangul {

namespace {

// Unifont draws the initials of ㅝ ㅞ ㅟ with a final higher than those of ㅘ ㅙ ㅚ ㅢ, which
// share initial set 7.
const std::vector<int> LowGroup = {10, 11, 12, 20};
const std::vector<int> HighGroup = {15, 16, 17};

// The ink that all syllables of an initial with these vowels and any final share.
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

// Each initial's shape with these vowels and a final: the ink its syllables share, less the
// vowel's ink that every initial's syllables share.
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

// The vowel's and final's ink in syllables with these vowels: pixels that at least a quarter
// of them light outside their initial's shape.
Bitmap FrequentInk(const Targets& targets, const std::vector<int>& medials,
                   const std::array<Bitmap, 20>& initials) {
    std::array<int, 256> lit{};
    int syllables = 0;
    for (int i = 1; i < 20; ++i) {
        for (int m : medials) {
            for (int f = 1; f < 28; ++f) {
                const Bitmap& t = targets[std::size_t(Syllable(i, m, f))];
                for (int p = 0; p < 256; ++p) {
                    lit[std::size_t(p)] += Ink(t, p) && !Ink(initials[std::size_t(i)], p);
                }
                ++syllables;
            }
        }
    }
    Bitmap ink{};
    for (int p = 0; p < 256; ++p) {
        if (lit[std::size_t(p)] * 4 >= syllables) {
            SetInk(ink, p);
        }
    }
    return ink;
}

// Pixels of horizontal runs of at least `length` in a row.
std::uint16_t Runs(std::uint16_t row, int length) {
    std::uint16_t starts = row;
    for (int k = 1; k < length; ++k) {
        starts &= std::uint16_t(row << k);
    }
    std::uint16_t runs = starts;
    for (int k = 1; k < length; ++k) {
        runs |= std::uint16_t(starts >> k);
    }
    return runs;
}

Bitmap Transposed(const Bitmap& b) {
    Bitmap t{};
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            if ((b[std::size_t(r)] >> (15 - c)) & 1) {
                t[std::size_t(c)] |= std::uint16_t(0x8000u >> r);
            }
        }
    }
    return t;
}

// The pixels of b's runs (of three or more) that lie one row above or below a run of a,
// alongside it for at least two columns, where the target shows no such pair itself.
Bitmap Beside(const Bitmap& a, const Bitmap& b, const Bitmap& target) {
    Bitmap hits{};
    for (int r = 0; r < 16; ++r) {
        std::uint16_t runB = Runs(b[std::size_t(r)], 3) & std::uint16_t(~a[std::size_t(r)]);
        for (int d : {-1, 1}) {
            int q = r + d;
            if (q < 0 || q > 15) {
                continue;
            }
            std::uint16_t runA = Runs(a[std::size_t(q)], 3) & std::uint16_t(~b[std::size_t(q)]);
            std::uint16_t along = runA & runB;
            bool inTarget = (target[std::size_t(r)] & along) == along &&
                            (target[std::size_t(q)] & along) == along;
            if ((along & (along >> 1)) != 0 && !inTarget) {
                hits[std::size_t(r)] |= runB;
            }
        }
    }
    return hits;
}

Bitmap GlyphOf(const std::uint8_t* file, int g) {
    Bitmap b{};
    for (int r = 0; r < 16; ++r) {
        b[std::size_t(r)] = std::uint16_t(file[g * 32 + 2 * r] << 8 | file[g * 32 + 2 * r + 1]);
    }
    return b;
}

} // namespace

// The lower shapes serve more syllables; a letter whose lower shape lays a stroke on or just
// above the bar of ㅜ takes the higher shape, so that no two strokes run together. Only the
// ends of vertical strokes may reach down to the bar, as in Unifont's own ㄱ over ㅝ.
std::array<Bitmap, 20> Set7Shapes(const Targets& targets) {
    std::array<Bitmap, 20> low = InitialShapes(targets, LowGroup);
    std::array<Bitmap, 20> high = InitialShapes(targets, HighGroup);
    Bitmap vowel = FrequentInk(targets, HighGroup, high);
    int barRow = 0;
    while (barRow < 15 && Runs(vowel[std::size_t(barRow)], 8) == 0) {
        ++barRow;
    }
    std::uint16_t barColumns = Runs(vowel[std::size_t(barRow)], 8);
    std::array<Bitmap, 20> chosen = low;
    for (int i = 1; i < 20; ++i) {
        const Bitmap& shape = low[std::size_t(i)];
        for (int r = std::max(barRow - 1, 1); r < 16; ++r) {
            std::uint16_t near = shape[std::size_t(r)] & barColumns;
            if ((near & std::uint16_t(~shape[std::size_t(r - 1)])) != 0) {
                chosen[std::size_t(i)] = high[std::size_t(i)];
            }
        }
    }
    return chosen;
}

// The compound vowels with a final have glyphs of their own (medial sets 2 and 3), which the
// search would use to draw pieces of the other group's initials. They keep to the vowel's
// ink: no pixel of an initial's shape unless the vowel itself often shows it there.
std::vector<Bitmap> CompoundVowelLimits(const Targets& targets) {
    std::array<Bitmap, 20> low = InitialShapes(targets, LowGroup);
    std::array<Bitmap, 20> high = InitialShapes(targets, HighGroup);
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
                if (MedialSetWithFinal[i] != set) {
                    continue;
                }
                for (int r = 0; r < 16; ++r) {
                    limit[std::size_t(r)] |=
                        low[std::size_t(i)][std::size_t(r)] | high[std::size_t(i)][std::size_t(r)];
                }
            }
            for (int r = 0; r < 16; ++r) {
                limit[std::size_t(r)] &= std::uint16_t(~vowel[std::size_t(r)]);
            }
        }
    }
    return forbidden;
}

// The later letter gives way: a vowel to its initial, a final to both.
bool ForbidDoubledStrokes(const std::uint8_t* file, const Targets& targets,
                          std::vector<Bitmap>& forbidden) {
    bool found = false;
    for (int s = 0; s < unifont::SYLLABLES; ++s) {
        const Parts parts = PartsOf(s);
        const Bitmap& target = targets[std::size_t(s)];
        for (int later = 1; later < 3; ++later) {
            int g = parts.glyph[std::size_t(later)];
            if (g < 0) {
                continue;
            }
            Bitmap b = GlyphOf(file, g);
            for (int earlier = 0; earlier < later; ++earlier) {
                Bitmap a = GlyphOf(file, parts.glyph[std::size_t(earlier)]);
                Bitmap rows = Beside(a, b, target);
                Bitmap columns =
                    Transposed(Beside(Transposed(a), Transposed(b), Transposed(target)));
                for (int r = 0; r < 16; ++r) {
                    std::uint16_t hit = rows[std::size_t(r)] | columns[std::size_t(r)];
                    std::uint16_t added =
                        hit & std::uint16_t(~forbidden[std::size_t(g)][std::size_t(r)]);
                    forbidden[std::size_t(g)][std::size_t(r)] |= hit;
                    found = found || added != 0;
                }
            }
        }
    }
    return found;
}

} // namespace hangul
