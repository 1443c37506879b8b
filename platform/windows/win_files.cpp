// The game's CP949 file names become UTF-16 for the wide file calls, so that the data is found
// and the report is written under its Korean name whatever the system's language; the ANSI
// calls would read the bytes in the system's own code page.
#include "platform/files.h"

#include "platform/file_names.h"

#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

const char* LastError = "no error";

void Fail(const char* why) {
    LastError = why;
}

// The system's reason in a few English words; the system's own texts follow its language.
void FailWithSystemError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        Fail("no such file");
        break;
    case ERROR_ACCESS_DENIED:
        Fail("access denied");
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        Fail("the file is in use");
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        Fail("the disk is full");
        break;
    case ERROR_WRITE_PROTECT:
        Fail("the disk is write-protected");
        break;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        Fail("the name cannot be used here");
        break;
    default:
        Fail("the system refused");
        break;
    }
}

// A name that names no file in UTF-16 (neither CP949 nor UTF-8) comes back empty.
std::wstring WideName(const char* name) {
    std::u16string wide;
    FileNameToUtf16(name, &wide);
    return std::wstring(wide.begin(), wide.end());
}

// Only a disk file that is no link and has no other name is a regular file here.
bool IsPlainDiskFile(HANDLE handle, bool singleName) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return false;
    }
    return !singleName || info.nNumberOfLinks <= 1;
}

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

// A device (CON, NUL, a pipe) is opened without waiting and refused once its type is known; a
// directory is refused from its attributes, since the file calls would not open it at all.
FileOpenResult PlatformOpenForReading(const char* name, std::FILE** file) {
    *file = nullptr;
    std::wstring wide = WideName(name);
    if (wide.empty()) {
        Fail("the name cannot be used here");
        return FILE_MISSING;
    }
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Fail("a directory");
        return FILE_NOT_REGULAR;
    }
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        FailWithSystemError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FILE_MISSING
                                                                              : FILE_UNOPENABLE;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        Fail("not a regular file");
        return FILE_NOT_REGULAR;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        Fail("out of file descriptors");
        return FILE_UNOPENABLE;
    }
    *file = _fdopen(fd, "rb");
    if (*file == nullptr) {
        _close(fd);
        Fail("out of memory");
        return FILE_UNOPENABLE;
    }
    return FILE_OPENED;
}

struct PlatformOutput {
    HANDLE handle;
};

// A new file is made exclusively, so nothing planted under the name is opened in its place;
// an existing one is opened as itself, never through a link, and checked before it is cut.
PlatformOutput* PlatformOpenOutput(const char* name, bool fresh) {
    std::wstring wide = WideName(name);
    if (wide.empty()) {
        Fail("the name cannot be used here");
        return nullptr;
    }
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
        handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        FailWithSystemError();
        return nullptr;
    }
    if (!IsPlainDiskFile(handle, true)) {
        CloseHandle(handle);
        Fail("not a regular file with one name");
        return nullptr;
    }
    LARGE_INTEGER start{};
    if (fresh && (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))) {
        FailWithSystemError();
        CloseHandle(handle);
        return nullptr;
    }
    return new PlatformOutput{handle};
}

bool PlatformWriteOutput(PlatformOutput* output, const char* bytes, std::size_t size) {
    LARGE_INTEGER none{};
    if (!SetFilePointerEx(output->handle, none, nullptr, FILE_END)) {
        FailWithSystemError();
        return false;
    }
    while (size > 0) {
        DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(output->handle, bytes, chunk, &written, nullptr)) {
            FailWithSystemError();
            return false;
        }
        if (written == 0) {
            Fail("the disk is full");
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

long long PlatformOutputSize(PlatformOutput* output) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(output->handle, &size) ? static_cast<long long>(size.QuadPart) : -1;
}

// The reason of the write that failed is kept for PlatformFileError.
void PlatformCutOutput(PlatformOutput* output, long long size) {
    LARGE_INTEGER at{};
    at.QuadPart = size;
    if (SetFilePointerEx(output->handle, at, nullptr, FILE_BEGIN)) {
        SetEndOfFile(output->handle);
    }
}

void PlatformCloseOutput(PlatformOutput* output) {
    if (output != nullptr) {
        CloseHandle(output->handle);
        delete output;
    }
}

// A link is removed itself (DeleteFileW never follows one); a directory is left alone.
bool PlatformRemoveFile(const char* name) {
    std::wstring wide = WideName(name);
    if (wide.empty()) {
        return true;
    }
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        FailWithSystemError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Fail("a directory");
        return false;
    }
    if (DeleteFileW(wide.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    FailWithSystemError();
    return false;
}

const char* PlatformFileError() {
    return LastError;
}
