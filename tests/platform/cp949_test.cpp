// The CP949 converter: known texts both ways, what it refuses, and the whole committed table
// against iconv wherever the C library has a CP949 converter.
#include "platform/cp949.h"
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The C library's own converter, where it has one (Windows' has none).
#if __has_include(<iconv.h>)
#include "tools/cp949/iconv_decode.h"

#include <iconv.h>
#define TEVROLIN_ICONV 1
#else
#define TEVROLIN_ICONV 0
#endif

namespace {

struct TextCase {
    const char* utf8;
    const char* cp949;
    const char16_t* utf16;
};

// The report's and the image list's names; syllables of both Hangul parts of the code page
// (KS X 1001's first and last; the extended set's first, one of its middle and its last);
// hanja, symbols and the table's last pair.
const TextCase TextCases[] = {
    {"보고서.txt", "\xBA\xB8\xB0\xED\xBC\xAD.txt", u"보고서.txt"},
    {"이미지.txt", "\xC0\xCC\xB9\xCC\xC1\xF6.txt", u"이미지.txt"},
    {"가힝", "\xB0\xA1\xC8\xFE", u"가힝"},
    {"갂똠힣", "\x81\x41\x8C\x63\xC6\x52", u"갂똠힣"},
    {"漢", "\xF9\xD3", u"漢"},
    {"※「ㄱΩ½", "\xA1\xD8\xA1\xB8\xA4\xA1\xA5\xD8\xA8\xF6", u"※「ㄱΩ½"},
    {"詰", "\xFD\xFE", u"詰"},
    {"SCORE :100\r\n", "SCORE :100\r\n", u"SCORE :100\r\n"},
    {"", "", u""},
};

TEST(Cp949Test, KnownTextsConvertBothWays) {
    for (const TextCase& c : TextCases) {
        std::string out;
        EXPECT_TRUE(Utf8ToCp949(c.utf8, &out)) << c.utf8;
        EXPECT_EQ(out, c.cp949) << c.utf8;
        EXPECT_TRUE(Cp949ToUtf8(c.cp949, &out)) << c.utf8;
        EXPECT_EQ(out, c.utf8);
        std::u16string wide;
        EXPECT_TRUE(Cp949ToUtf16(c.cp949, &wide)) << c.utf8;
        EXPECT_TRUE(wide == c.utf16) << c.utf8;
    }
}

TEST(Cp949Test, EmbeddedNulIsKept) {
    std::string out;
    ASSERT_TRUE(Cp949ToUtf8(std::string("a\0\xB0\xA1", 4), &out));
    EXPECT_EQ(out, std::string("a\0가", 5));
}

TEST(Cp949Test, BytesThatAreNoCp949AreRefused) {
    const std::string cases[] = {
        "\xB0",         // a lead byte at the end
        "\xB0\xA1\xB0", // the same after a whole character
        "\x80\x41",     // 0x80 leads nothing
        "\xFF\xA1",     // nor does 0xFF
        "\xFE\xA1",     // nor 0xFE (its pairs are not characters here)
        "\x81\x20",     // a trail byte below the three ranges
        "\x81\x5B",     // between the first two ranges
        "\x81\x7F",     // between the last two
        "\xB0\xFF",     // above the last
        "\xC9\xA1",     // a pair of the user-defined rows
    };
    for (const std::string& bytes : cases) {
        std::string out;
        EXPECT_FALSE(Cp949ToUtf8(bytes, &out)) << testing::PrintToString(bytes);
        std::u16string wide;
        EXPECT_FALSE(Cp949ToUtf16(bytes, &wide)) << testing::PrintToString(bytes);
    }
}

TEST(Cp949Test, TextsThatAreNoUtf8OrHaveNoCp949AreRefused) {
    const std::string cases[] = {
        "\xC0\x80",         // overlong NUL
        "\xE0\x80\xAF",     // overlong '/'
        "\xED\xA0\x80",     // a surrogate
        "\xEA\xB0",         // a syllable cut short
        "\xEA\xB0\x41",     // a continuation byte missing
        "\x80",             // a stray continuation byte
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF0\x9F\x98\x80", // a character beyond the basic plane
        "\xC3\xA9",         // a Latin letter the code page has not
        "\xEF\xBF\xBD",     // the replacement character
    };
    for (const std::string& text : cases) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp949(text, &out)) << testing::PrintToString(text);
    }
}

// Every pair decodes to a character that encodes back to that pair: no two pairs share one.
// The names the Windows file calls get: CP949 first, UTF-8 where a name is no CP949 (its
// characters beyond the basic plane as surrogate pairs), and nothing for a name of neither.
TEST(Cp949Test, FileNamesBecomeUtf16FromCp949OrElseUtf8) {
    std::u16string wide;
    EXPECT_TRUE(FileNameToUtf16("\xC0\xCC\xB9\xCC\xC1\xF6.txt", &wide));
    EXPECT_EQ(wide, u"이미지.txt");
    EXPECT_TRUE(FileNameToUtf16("\xF0\x9F\x8E\xAE.ani", &wide));
    EXPECT_EQ(wide, u"\U0001F3AE.ani");
    for (const char* neither : {"", "\xC9\xA1\x80", "\xFF"}) {
        EXPECT_FALSE(FileNameToUtf16(neither, &wide)) << neither;
        EXPECT_TRUE(wide.empty());
    }
    EXPECT_FALSE(FileNameToUtf16(nullptr, &wide));
}

TEST(Cp949Test, EveryPairRoundTrips) {
    int pairs = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            char32_t c = Cp949DecodePair(static_cast<unsigned char>(lead),
                                         static_cast<unsigned char>(trail));
            if (c == 0) {
                continue;
            }
            ++pairs;
            unsigned char bytes[2];
            ASSERT_EQ(Cp949EncodeCodePoint(c, bytes), 2) << std::hex << lead << " " << trail;
            EXPECT_EQ(bytes[0] << 8 | bytes[1], lead << 8 | trail)
                << std::hex << static_cast<unsigned long>(c);
        }
    }
    EXPECT_EQ(pairs, 17048); // 8,822 extended syllables, 8,226 of KS X 1001
}

#if TEVROLIN_ICONV
// The bytes iconv makes of one code point, empty where it has none.
std::string IconvEncode(iconv_t cd, char32_t c) {
    char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), 0};
    char out[16];
    char* src = in;
    std::size_t srcLeft = 4;
    char* dst = out;
    std::size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
        return {};
    }
    return std::string(out, sizeof out - dstLeft);
}

class Cp949IconvTest : public testing::Test {
protected:
    void SetUp() override {
        decoder = iconv_open("UTF-32LE", "CP949");
        encoder = iconv_open("CP949", "UTF-32LE");
        if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1)) {
            GTEST_SKIP() << "this C library's iconv has no CP949 to compare the table with";
        }
    }
    void TearDown() override {
        if (decoder != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(decoder);
        }
        if (encoder != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(encoder);
        }
    }
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);
};
#else
// No iconv at all: the fixture skips, and the bodies below compile against stand-ins.
using iconv_t = void*;
inline char32_t IconvDecode(iconv_t, const unsigned char*, std::size_t) {
    return 0;
}
inline std::string IconvEncode(iconv_t, char32_t) {
    return {};
}
class Cp949IconvTest : public testing::Test {
protected:
    void SetUp() override {
        GTEST_SKIP() << "this C library has no iconv to compare the table with";
    }
    iconv_t decoder = nullptr;
    iconv_t encoder = nullptr;
};
#endif

TEST_F(Cp949IconvTest, EveryByteAndPairDecodesAsIconvDecodesIt) {
    for (int b = 0; b < 0x80; ++b) {
        unsigned char byte = static_cast<unsigned char>(b);
        std::string out;
        ASSERT_TRUE(Cp949ToUtf8(std::string(1, char(b)), &out));
        EXPECT_EQ(IconvDecode(decoder, &byte, 1), static_cast<char32_t>(b));
    }
    for (int lead = 0x80; lead < 256; ++lead) {
        unsigned char single = static_cast<unsigned char>(lead);
        EXPECT_EQ(IconvDecode(decoder, &single, 1), 0u) << std::hex << lead;
        for (int trail = 0; trail < 256; ++trail) {
            unsigned char pair[2] = {single, static_cast<unsigned char>(trail)};
            ASSERT_EQ(Cp949DecodePair(pair[0], pair[1]), IconvDecode(decoder, pair, 2))
                << std::hex << lead << " " << trail;
        }
    }
}

TEST_F(Cp949IconvTest, EveryCodePointEncodesAsIconvEncodesIt) {
    for (char32_t c = 0; c < 0x110000; ++c) {
        // glibc drops the tag characters silently; they have no CP949 bytes.
        if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE0000 && c <= 0xE007F)) {
            continue;
        }
        unsigned char bytes[2];
        int count = Cp949EncodeCodePoint(c, bytes);
        ASSERT_EQ(std::string(reinterpret_cast<char*>(bytes), std::size_t(count)),
                  IconvEncode(encoder, c))
            << std::hex << static_cast<unsigned long>(c);
    }
}

} // namespace
