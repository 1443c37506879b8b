/*
 * Checks which glyphs the font code lays together for a two-byte Johab code, and how it copies
 * English glyphs and ORs rows. TagStores marks each stored glyph with its set and number, Compose
 * runs the code under test and reads the marks back as a Picked, and Expected works out the same
 * Picked from the letters alone. Tests that compose must call TagStores first, since Compose reads
 * the marks from the shared font stores and GlyphBuffer.
 */
#include "tests/text/glyph_fixture.h"
#include "text/font.h"

#include <gtest/gtest.h>

namespace {

// Every glyph of the stores carries its set and number in a row of its own: the initial in
// row 0, the medial in row 1, the final in row 2 (left byte set + 1, right byte the number).
// A composed glyph thus tells which three glyphs were laid over one another.
struct Picked {
    // A set of -1 with number 0 means that no glyph of that kind was laid.
    int initialSet = -1, initial = 0;
    int medialSet = -1, medial = 0;
    int finalSet = -1, final = 0;
    bool operator==(const Picked&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Picked& p) {
    return out << "initial " << p.initialSet << "/" << p.initial << ", medial " << p.medialSet
               << "/" << p.medial << ", final " << p.finalSet << "/" << p.final;
}

void TagStores() {
    ClearFonts();
    // The set is stored plus one, so that a zero byte can mean "no glyph" even for set 0. Each
    // kind writes to its own row, so the marks survive being ORed together.
    for (int s = 0; s < 8; ++s) {
        for (int n = 0; n < 20; ++n) {
            HangulFont.initials[s][n][0] = static_cast<unsigned char>(s + 1);
            HangulFont.initials[s][n][1] = static_cast<unsigned char>(n);
        }
    }
    for (int s = 0; s < 4; ++s) {
        for (int n = 0; n < 22; ++n) {
            HangulFont.medials[s][n][2] = static_cast<unsigned char>(s + 1);
            HangulFont.medials[s][n][3] = static_cast<unsigned char>(n);
        }
        for (int n = 0; n < 28; ++n) {
            HangulFont.finals[s][n][4] = static_cast<unsigned char>(s + 1);
            HangulFont.finals[s][n][5] = static_cast<unsigned char>(n);
        }
    }
}

Picked Compose(unsigned code) {
    std::memset(GlyphBuffer, 0xEE, sizeof GlyphBuffer); // whatever was there is replaced
    unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8),
                              static_cast<unsigned char>(code & 0xFF)};
    ComposeHangulGlyph(bytes);
    // The marks take up bytes 0 to 5, so the rest must be zero; a leftover 0xEE would show that
    // the buffer was not cleared before composing.
    for (int i = 6; i < 32; ++i) {
        EXPECT_EQ(GlyphBuffer[i], 0) << std::hex << code;
    }
    Picked p;
    if (GlyphBuffer[0] != 0) {
        // Assigning the braces resets the medial and final fields to their defaults, so this has
        // to come before those are filled in.
        p = {GlyphBuffer[0] - 1, GlyphBuffer[1]};
    }
    if (GlyphBuffer[2] != 0) {
        p.medialSet = GlyphBuffer[2] - 1;
        p.medial = GlyphBuffer[3];
    }
    if (GlyphBuffer[4] != 0) {
        p.finalSet = GlyphBuffer[4] - 1;
        p.final = GlyphBuffer[5];
    }
    return p;
}

// Packs three five-bit fields below the top bit: Code(2, 3, 1) is 0x8000 | 0x0800 | 0x60 | 1 =
// 0x8861.
unsigned Code(int initialField, int medialField, int finalField) {
    return 0x8000u | unsigned(initialField << 10 | medialField << 5 | finalField);
}

// The letters of the fields, from the lists of letters in Johab order.
int InitialNumber(int field) {
    return field >= 2 && field <= 20 ? field - 1 : 0;
}
int MedialNumber(int field) {
    // The vowel fields have gaps, so the number is the position in this list plus one: field 13 is
    // at index 8 and gives 9, while field 8 is not listed and gives 0.
    const int vowels[] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                          18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
    for (int n = 0; n < 21; ++n) {
        if (vowels[n] == field) {
            return n + 1;
        }
    }
    return 0;
}
int FinalNumber(int field) {
    // Field 18 is skipped, so the fields after it are shifted by two instead of one: 17 gives 16
    // and 19 gives 17.
    if (field >= 2 && field <= 17) {
        return field - 1;
    }
    return field >= 19 && field <= 29 ? field - 2 : 0;
}

bool In(int medial, std::initializer_list<int> vowels) {
    for (int v : vowels) {
        if (v == medial) {
            return true;
        }
    }
    return false;
}

// The sets as the font's designer describes them in words.
Picked Expected(int i, int m, int f) {
    // Numbered from 1 in the order of the list in MedialNumber, so its results can be compared
    // with these names directly.
    enum : int {
        A = 1,
        AE,
        YA,
        YAE,
        EO,
        E,
        YEO,
        YE,
        O,
        WA,
        WAE,
        OE,
        YO,
        U,
        WEO,
        WE,
        WI,
        YU,
        EU,
        UI,
        I
    };
    // The choices depend on one another: the vowel and the presence of a final pick the initial's
    // set, the initial and the final pick the medial's, and the vowel alone picks the final's. For
    // ㄱ with ㅗ and any final this gives the sets 6, 2 and 3.
    int initialSet, medialSet;
    bool kieuk = i == 1 || i == 16; // ㄱ and ㅋ
    if (f == 0) {
        initialSet = In(m, {O, YO, EU})         ? 1
                     : In(m, {U, YU})           ? 2
                     : In(m, {WA, WAE, OE, UI}) ? 3
                     : In(m, {WEO, WE, WI})     ? 4
                                                : 0;
        medialSet = i == 0 || kieuk ? 0 : 1;
    } else {
        initialSet = m == 0                                  ? 0
                     : In(m, {O, YO, U, YU, EU})             ? 6
                     : In(m, {WA, WAE, OE, WEO, WE, WI, UI}) ? 7
                                                             : 5;
        medialSet = i == 0 ? 0 : kieuk ? 2 : 3;
    }
    int finalSet = In(m, {EO, YEO, OE, WEO, WI, UI, I}) ? 1
                   : In(m, {AE, YAE, E, YE, WAE, WE})   ? 2
                   : In(m, {O, YO, U, YU, EU})          ? 3
                                                        : 0;
    Picked p;
    // A set is entered only where there is a letter; otherwise it stays at -1, as Compose leaves
    // it for a missing mark.
    if (i != 0) {
        p.initialSet = initialSet;
        p.initial = i;
    }
    if (m != 0) {
        p.medialSet = medialSet;
        p.medial = m;
    }
    if (f != 0) {
        p.finalSet = finalSet;
        p.final = f;
    }
    return p;
}

TEST(ComposeTest, GaIsInitialOneOfSetZeroWithMedialOneOfSetZero) {
    TagStores();
    EXPECT_EQ(Compose(0x8861), (Picked{0, 1, 0, 1}));
}

TEST(ComposeTest, EveryCodeTakesTheGlyphsItsLettersCallFor) {
    TagStores();
    // Covers all values with the top bit set, including fields that stand for no letter. ASSERT
    // stops at the first wrong code, so one fault does not print thousands of failures.
    for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
        int i = InitialNumber(int(code >> 10) & 31);
        int m = MedialNumber(int(code >> 5) & 31);
        int f = FinalNumber(int(code) & 31);
        ASSERT_EQ(Compose(code), Expected(i, m, f)) << std::hex << code;
    }
}

TEST(ComposeTest, FinalFieldsOneAndEighteenMeanNoFinal) {
    TagStores();
    for (int medial : {3, 13, 20, 26, 29}) {
        Picked none = Compose(Code(5, medial, 1));
        EXPECT_EQ(Compose(Code(5, medial, 18)), none);
        EXPECT_EQ(none.final, 0);
        EXPECT_EQ(none, Compose(Code(5, medial, 0)));
    }
}

TEST(ComposeTest, InitialFieldsWithoutALetterStartFromABlankGlyph) {
    TagStores();
    for (int field : {0, 1, 21, 22, 25, 31}) {
        // The vowel still gets its glyph, from set 0, which is used when there is no initial. In
        // the next line field 13 is medial 9 and field 5 is final 4, taken from set 3.
        EXPECT_EQ(Compose(Code(field, 3, 1)), (Picked{-1, 0, 0, 1})) << field;
        EXPECT_EQ(Compose(Code(field, 13, 5)), (Picked{-1, 0, 0, 9, 3, 4})) << field;
    }
}

TEST(ComposeTest, CodesWithoutAnyLetterComposeABlankGlyph) {
    TagStores();
    // None of these fields stands for a letter: 2 and 8 are gaps in the vowel list, 1, 21 and 31
    // lie outside the initials, and 18 is the gap in the finals.
    for (unsigned code : {Code(1, 2, 1), Code(0, 0, 0), Code(31, 31, 31), Code(21, 8, 18)}) {
        Compose(code);
        for (unsigned char byte : GlyphBuffer) {
            ASSERT_EQ(byte, 0) << std::hex << code;
        }
    }
}

TEST(ComposeTest, ASecondByteOfZeroShowsOnlyAnInitialOfSetZero) {
    TagStores();
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        // With a zero second byte the final field is 0 and the medial field can only be 0, 8, 16
        // or 24, none of which is a vowel. The initial field comes from the first byte alone: 0x88
        // gives field 2, which is initial 1.
        Picked p = Compose(first << 8);
        int i = InitialNumber(int(first >> 2) & 31);
        EXPECT_EQ(p, (i == 0 ? Picked{} : Picked{0, i})) << std::hex << first;
    }
}

TEST(ComposeTest, FinalsAfterTheHorizontalVowelsComeFromSetThree) {
    TagStores();
    for (int medialField : {13, 19, 20, 26, 27}) { // ㅗ ㅛ ㅜ ㅠ ㅡ
        for (int finalField : {2, 27, 28, 29}) {   // ㄱ ㅌ ㅍ ㅎ
            Picked p = Compose(Code(2, medialField, finalField));
            EXPECT_EQ(p.finalSet, 3);
            EXPECT_EQ(p.final, FinalNumber(finalField));
            EXPECT_EQ(p.initialSet, 6);
            // The initial here is ㄱ, which takes medial set 2 when a final follows; initials other
            // than ㄱ and ㅋ would take set 3.
            EXPECT_EQ(p.medialSet, 2);
        }
    }
}

TEST(EnglishGlyphTest, CopiesSixteenBytesAndLeavesTheRest) {
    ClearFonts();
    for (int c = 0; c < 128; ++c) {
        for (int r = 0; r < 16; ++r) {
            // The XOR gives each row of a character a different byte, so a copy from a wrong row
            // or character is noticed.
            EnglishFont[c][r] = static_cast<unsigned char>(c ^ r);
        }
    }
    std::memset(GlyphBuffer, 0x5A, sizeof GlyphBuffer);
    for (int c : {0, 9, int('A'), 127}) {
        unsigned char ch = static_cast<unsigned char>(c);
        EnglishGlyph(&ch);
        EXPECT_EQ(std::memcmp(GlyphBuffer, EnglishFont[c], 16), 0) << c;
    }
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(GlyphBuffer[i], 0x5A);
    }
}

TEST(OrGlyphRowsTest, OrsExactlyCountBytes) {
    unsigned char destination[8] = {0x01, 0x02, 0, 0, 0xF0, 0, 0, 0x77};
    // The bytes after the count are 0xAA, so going past it would show in bytes 5 and 6 of the
    // destination, which must stay zero. Within the count, 0x01 | 0x10 gives 0x11 and 0xF0 | 0x0F
    // gives 0xFF.
    const unsigned char source[8] = {0x10, 0x02, 0xFF, 0, 0x0F, 0xAA, 0xAA, 0xAA};
    OrGlyphRows(destination, source, 5);
    const unsigned char expected[8] = {0x11, 0x02, 0xFF, 0, 0xFF, 0, 0, 0x77};
    EXPECT_EQ(std::memcmp(destination, expected, 8), 0);
}

} // namespace
