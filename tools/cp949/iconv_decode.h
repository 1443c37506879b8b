// One CP949 character through iconv, shared by the table's generator and the test that holds
// the committed table to iconv.
#pragma once

#include <cstring>
#include <iconv.h>

// The code point iconv makes of exactly these bytes (one or two), 0 where they are not one
// character; cd converts CP949 to UTF-32LE.
inline char32_t IconvDecode(iconv_t cd, const unsigned char* bytes, std::size_t count) {
    char in[2];
    std::memcpy(in, bytes, count);
    unsigned char out[16];
    char* src = in;
    std::size_t srcLeft = count;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
        sizeof out - dstLeft != 4) {
        return 0;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}
