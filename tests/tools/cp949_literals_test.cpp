// The literal converter of the browser build: which literals it writes in CP949 and which it
// leaves alone.
#include "tools/cp949_literals/cp949_literals_convert.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    const char* source;
    const char* converted;
};

// Octal escapes end after three digits, so a digit that follows stays a character of its own; a
// hexadecimal escape would swallow it. The apostrophes in 1'000'000 must not open a character
// literal, or the strings after them would be misread.
TEST(Cp949Literals, ConvertsNarrowLiteralsOnly) {
    // 보 is B8BA in CP949 (octal 272 270), 가 B0A1 (260 241).
    const Case cases[] = {
        {"a narrow string", R"(f("보.txt");)", R"(f("\272\270.txt");)"},
        {"a digit right after", R"("보1")", R"("\272\2701")"},
        {"escapes beside", R"("\"보\"\n")", R"("\"\272\270\"\n")"},
        {"a character literal", "'가'", R"('\260\241')"},
        {"UTF-8, wide and UTF-16 literals", R"(u8"가" L"가" u"가" U"가")",
         R"(u8"가" L"가" u"가" U"가")"},
        {"a raw string", "R\"x(\"가\")x\" \"가\"", "R\"x(\"가\")x\" \"\\260\\241\""},
        {"comments", "// \"가\" don't\n/* '가' */ \"가\"",
         "// \"가\" don't\n/* '가' */ \"\\260\\241\""},
        {"digit separators", R"(int n = 1'000'000; f(u8"가", "가");)",
         R"(int n = 1'000'000; f(u8"가", "\260\241");)"},
        {"an exponent's sign", R"(double d = 1e-5; f('a', "가");)",
         R"(double d = 1e-5; f('a', "\260\241");)"},
        {"nothing to convert", "int main() { return 0; }\n", "int main() { return 0; }\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        EXPECT_TRUE(ConvertLiterals(c.source, &out, &error)) << c.what << ": " << error;
        // The whole text is compared, so code, comments and spacing around a literal must come
        // through unchanged as well.
        EXPECT_EQ(out, c.converted) << c.what;
    }
}

// The four bytes are the UTF-8 form of U+1F600, which CP949 lacks. They stand after one line
// break, so lines are counted from 1.
TEST(Cp949Literals, ACharacterCp949HasNotIsAnErrorWithItsLine) {
    std::string out;
    std::string error;
    EXPECT_FALSE(ConvertLiterals("int a;\nf(\"\xF0\x9F\x98\x80\");\n", &out, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

} // namespace
