// Converts standard input to standard output with our own CP949 table, for build steps that
// need the game's texts as CP949 bytes without iconv.
//     cp949_convert encode < utf8.txt > cp949.txt
//     cp949_convert decode < cp949.txt > utf8.txt
#include "platform/cp949.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    bool encode = argc == 2 && std::strcmp(argv[1], "encode") == 0;
    bool decode = argc == 2 && std::strcmp(argv[1], "decode") == 0;
    if (!encode && !decode) {
        std::fprintf(stderr, "usage: cp949_convert encode|decode < input > output\n");
        return 2;
    }
    std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string out;
    if (!(encode ? Utf8ToCp949(in, &out) : Cp949ToUtf8(in, &out))) {
        std::fprintf(stderr,
                     "cp949_convert: the input is not %s, or holds a character the other "
                     "side has not\n",
                     encode ? "UTF-8" : "CP949");
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
