/*
 * Converts a name in two whole attempts, CP949 before UTF-8, never mixing the two within one name.
 */
#include "platform/file_names.h"

#include "platform/cp949.h"

#include <string_view>

bool FileNameToUtf16(const char* name, std::u16string* wide) {
    wide->clear();
    if (name == nullptr || *name == '\0') {
        return false;
    }
    if (Cp949ToUtf16(name, wide)) {
        return true;
    }
    wide->clear();
    std::string_view utf8(name);
    for (std::size_t at = 0; at < utf8.size();) {
        // Moves at past the character read; the loop header has no step.
        long c = Utf8CodePoint(utf8, &at);
        if (c < 0) {
            wide->clear();
            return false;
        }
        if (c > 0xFFFF) {
            // U+1F600 leaves 0xF600, which gives 0xD83D, then 0xDE00.
            c -= 0x10000;
            wide->push_back(static_cast<char16_t>(0xD800 | c >> 10));
            wide->push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            wide->push_back(static_cast<char16_t>(c));
        }
    }
    return true;
}
