#include "platform/files.h"

#if defined(_WIN32)

std::FILE* PlatformOpenFile(const char* name, const char* mode) {
    return std::fopen(name, mode);
}
int PlatformRemoveFile(const char* name) {
    return std::remove(name);
}

#else

#include "platform/cp949.h"

#include <cerrno>
#include <string>

namespace {

// A name that is not valid CP949 (or already UTF-8, as from a build whose literals stay
// UTF-8) is passed on unchanged, so that every name still reaches the file system.
std::string NativeName(const char* name) {
    std::string utf8;
    return Cp949ToUtf8(name, &utf8) ? utf8 : std::string(name);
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

#endif
