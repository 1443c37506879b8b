/*
 * Converts text between CP949 and Unicode, as UTF-8 or UTF-16. Decoding looks up each byte pair in
 * CP949_TO_UNICODE; encoding uses the reverse table that Encoding builds from the same data. The
 * string converters clear *out first and stop at the first character they cannot convert,
 * returning false with the part before it still in *out.
 */
#include "platform/cp949.h"
#include "platform/cp949_table.h"

#include <cstdint>

namespace {

// Unicode's basic plane back to the CP949 pair (lead << 8 | trail), 0 where it has none;
// made once from the decoding table on first use.
struct EncodingTable {
    std::uint16_t pairs[0x10000] = {};
    EncodingTable() {
        for (int lead = CP949_FIRST_LEAD; lead <= CP949_LAST_LEAD; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                int index = Cp949TrailIndex(trail);
                if (index >= 0) {
                    std::uint16_t c = CP949_TO_UNICODE[lead - CP949_FIRST_LEAD][index];
                    // 0 marks a pair without a character. Should two pairs give the same
                    // character, the later one in this order is kept.
                    if (c != 0) {
                        pairs[c] = static_cast<std::uint16_t>(lead << 8 | trail);
                    }
                }
            }
        }
    }
};

const EncodingTable& Encoding() {
    static const EncodingTable table;
    return table;
}

// Takes code points up to 0xFFFF, which need three bytes at most: U+AC00 becomes EA B0 80.
void AppendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | c >> 6));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | c >> 12));
        out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Calls append(code point) for each character; false at the first byte sequence that is none.
template <typename Append> bool DecodeCp949(std::string_view cp949, Append append) {
    for (std::size_t i = 0; i < cp949.size(); ++i) {
        unsigned char lead = static_cast<unsigned char>(cp949[i]);
        if (lead < 0x80) {
            append(lead);
            continue;
        }
        if (i + 1 == cp949.size()) {
            return false;
        }
        // ++i steps onto the trail byte; the loop's own ++i then steps past it.
        char32_t c = Cp949DecodePair(lead, static_cast<unsigned char>(cp949[++i]));
        if (c == 0) {
            return false;
        }
        append(c);
    }
    return true;
}

} // namespace

char32_t Cp949DecodePair(unsigned char lead, unsigned char trail) {
    int index = Cp949TrailIndex(trail);
    if (lead < CP949_FIRST_LEAD || lead > CP949_LAST_LEAD || index < 0) {
        return 0;
    }
    return CP949_TO_UNICODE[lead - CP949_FIRST_LEAD][index];
}

// Returns how many bytes it wrote, 0 when CP949 has no such character. ASCII is answered before
// the table, which holds only pairs, so code point 0 gives one byte and is not taken for a missing
// one.
int Cp949EncodeCodePoint(char32_t codePoint, unsigned char bytes[2]) {
    if (codePoint < 0x80) {
        bytes[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint > 0xFFFF) {
        return 0;
    }
    std::uint16_t pair = Encoding().pairs[codePoint];
    if (pair == 0) {
        return 0;
    }
    bytes[0] = static_cast<unsigned char>(pair >> 8);
    bytes[1] = static_cast<unsigned char>(pair & 0xFF);
    return 2;
}

bool Cp949ToUtf8(std::string_view cp949, std::string* out) {
    out->clear();
    return DecodeCp949(cp949, [out](char32_t c) { AppendUtf8(out, c); });
}

bool Cp949ToUtf16(std::string_view cp949, std::u16string* out) {
    out->clear();
    return DecodeCp949(cp949, [out](char32_t c) { out->push_back(static_cast<char16_t>(c)); });
}

// Decodes the character at *at, which must lie inside text, and moves *at behind it; on -1 *at
// stays where it was.
long Utf8CodePoint(std::string_view text, std::size_t* at) {
    unsigned char first = static_cast<unsigned char>(text[*at]);
    // 80 to BF only continue a character, C0 and C1 could only start overlong forms, and F5 and
    // above would pass 0x10FFFF.
    int length = first < 0x80   ? 1
                 : first < 0xC2 ? 0
                 : first < 0xE0 ? 2
                 : first < 0xF0 ? 3
                 : first < 0xF5 ? 4
                                : 0;
    if (length == 0 || text.size() - *at < static_cast<std::size_t>(length)) {
        return -1;
    }
    // The shift leaves the lead byte's own bits: for EA B0 80 the mask is 0x0F, and 0xA, 0x30 and
    // 0 join to 0xAC00.
    long c = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[*at + i]);
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        c = c << 6 | (next & 0x3F);
    }
    // A value below the smallest for its length is an overlong form: E0 80 80 would spell 0 in
    // three bytes.
    static const long smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return -1;
    }
    *at += static_cast<std::size_t>(length);
    return c;
}

bool Utf8ToCp949(std::string_view utf8, std::string* out) {
    out->clear();
    std::size_t at = 0;
    while (at < utf8.size()) {
        long c = Utf8CodePoint(utf8, &at);
        unsigned char bytes[2];
        int count = c < 0 ? 0 : Cp949EncodeCodePoint(static_cast<char32_t>(c), bytes);
        if (count == 0) {
            return false;
        }
        out->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    }
    return true;
}
