// Copies a C++ source file with the characters of its narrow string and character literals
// written as CP949 bytes (see cp949_literals_convert.h).
//     cp949_literals SOURCE OUTPUT
#include "tools/cp949_literals/cp949_literals_convert.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cp949_literals SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    if (!source) {
        std::fprintf(stderr, "cp949_literals: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    std::string converted;
    std::string error;
    if (!ConvertLiterals(text, &converted, &error)) {
        std::fprintf(stderr, "cp949_literals: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << "#line 1 \"" << argv[1] << "\"\n" << converted;
    if (!output) {
        std::fprintf(stderr, "cp949_literals: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
