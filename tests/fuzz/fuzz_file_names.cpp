// The conversion of a file name for the wide file calls of Windows, over any bytes: a name is
// CP949 or else UTF-8, never both wrongly; a converted name is whole UTF-16 (every surrogate
// in a pair) and as long as its characters need; a name of neither comes back empty.
#include "platform/cp949.h"
#include "platform/file_names.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// Every high surrogate followed by a low one and no low one alone.
bool WholeUtf16(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    name = name.substr(0, name.find('\0'));
    std::u16string wide;
    bool converted = FileNameToUtf16(name.c_str(), &wide);
    Check(converted == !wide.empty());
    if (!converted) {
        std::u16string asCp949;
        Check(name.empty() || !Cp949ToUtf16(name, &asCp949));
        return 0;
    }
    Check(WholeUtf16(wide));
    std::u16string asCp949;
    if (Cp949ToUtf16(name, &asCp949)) {
        Check(wide == asCp949);
    } else {
        std::size_t units = 0;
        for (std::size_t at = 0; at < name.size();) {
            long c = Utf8CodePoint(name, &at);
            Check(c >= 0);
            units += c > 0xFFFF ? 2 : 1;
        }
        Check(units == wide.size());
    }
    return 0;
}
