// The CP949 converter both ways over any bytes. Read as CP949, a text that decodes gives the
// same characters in UTF-8 and UTF-16 and encodes back to its own bytes; read as UTF-8, a text
// that encodes decodes back to itself. The first bytes are also taken as a pair and as a code
// point, which must come back through the table unchanged.
#include "platform/cp949.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void CheckPairAndCodePoint(const std::uint8_t* data, std::size_t size) {
    unsigned char bytes[2];
    if (size >= 2) {
        char32_t c = Cp949DecodePair(data[0], data[1]);
        Check(c == 0 ||
              (Cp949EncodeCodePoint(c, bytes) == 2 && bytes[0] == data[0] && bytes[1] == data[1]));
    }
    if (size >= 3) {
        char32_t c = char32_t(data[0]) << 16 | char32_t(data[1]) << 8 | data[2];
        int count = Cp949EncodeCodePoint(c, bytes);
        Check(count == 0 || (count == 1 && c < 0x80 && bytes[0] == c) ||
              (count == 2 && Cp949DecodePair(bytes[0], bytes[1]) == c));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string utf8;
    std::u16string utf16;
    bool decoded = Cp949ToUtf8(text, &utf8);
    Check(decoded == Cp949ToUtf16(text, &utf16));
    if (decoded) {
        std::string back;
        Check(Utf8ToCp949(utf8, &back) && back == text);
        std::size_t characters = 0;
        for (std::size_t at = 0; at < utf8.size(); ++characters) {
            Check(Utf8CodePoint(utf8, &at) >= 0);
        }
        Check(characters == utf16.size());
    }
    std::string cp949;
    if (Utf8ToCp949(text, &cp949)) {
        std::string again;
        Check(Cp949ToUtf8(cp949, &again) && again == text);
    }
    CheckPairAndCodePoint(data, size);
    return 0;
}
