#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

// A name that is not valid CP949 (or already UTF-8, as from a build whose literals stay
// UTF-8) is passed on unchanged, so that every name still reaches the file system.
std::string NativeName(const char* name) {
    std::string in(name);
    bool ascii = true;
    for (unsigned char c : in) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return in;
    }
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return in;
    }
    std::string out(in.size() * 3 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || srcLeft != 0) {
        return in;
    }
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

std::FILE* PlatformOpenFile(const char* name, const char* mode) {
    if (name == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    return std::fopen(NativeName(name).c_str(), mode);
}

int PlatformRemoveFile(const char* name) {
    if (name == nullptr) {
        errno = ENOENT;
        return -1;
    }
    return std::remove(NativeName(name).c_str());
}
