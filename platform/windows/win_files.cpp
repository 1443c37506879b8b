// The game's CP949 file names become UTF-16 for the wide file calls, so that the data is found
// and the report is written under its Korean name whatever the system's language; the ANSI
// calls would read the bytes in the system's own code page.
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <windows.h>

namespace {

constexpr UINT KOREAN_CODE_PAGE = 949;

std::wstring Widen(const char* name, UINT codePage) {
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

// A name that is not CP949 may be UTF-8, as from a build whose literals stay UTF-8; a name
// that is neither cannot be spelt in UTF-16 and names no file.
std::wstring WideName(const char* name) {
    std::wstring wide = Widen(name, KOREAN_CODE_PAGE);
    if (wide.empty()) {
        wide = Widen(name, CP_UTF8);
    }
    return wide;
}

} // namespace

std::FILE* PlatformOpenFile(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    std::wstring wideName = WideName(name);
    std::wstring wideMode = Widen(mode, CP_UTF8);
    if (wideName.empty() || wideMode.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wideName.c_str(), wideMode.c_str());
}

int PlatformRemoveFile(const char* name) {
    if (name == nullptr) {
        errno = ENOENT;
        return -1;
    }
    std::wstring wideName = WideName(name);
    if (wideName.empty()) {
        errno = ENOENT;
        return -1;
    }
    return _wremove(wideName.c_str());
}
