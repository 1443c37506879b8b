#include "platform/files.h"

#include "platform/cp949.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name that is not valid CP949 (or already UTF-8, as from a build whose literals stay
// UTF-8) is passed on unchanged, so that every name still reaches the file system.
std::string NativeName(const char* name) {
    std::string utf8;
    return Cp949ToUtf8(name, &utf8) ? utf8 : std::string(name);
}

void CloseKeepingError(int fd) {
    int error = errno;
    close(fd);
    errno = error;
}

} // namespace

// A FIFO or a device is opened without waiting for a writer or a carrier, looked at, and
// only a regular file is put back into blocking mode and handed on.
FileOpenResult PlatformOpenForReading(const char* name, std::FILE** file) {
    *file = nullptr;
    if (name == nullptr) {
        errno = ENOENT;
        return FILE_MISSING;
    }
    int fd = open(NativeName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT ? FILE_MISSING : FILE_UNOPENABLE;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FILE_NOT_REGULAR;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        CloseKeepingError(fd);
        return FILE_UNOPENABLE;
    }
    *file = fdopen(fd, "rb");
    if (*file == nullptr) {
        CloseKeepingError(fd);
        return FILE_UNOPENABLE;
    }
    return FILE_OPENED;
}

struct PlatformOutput {
    int fd;
};

namespace {

// Only a regular file with no other name may be written: a hard link planted under the
// report's name would otherwise let the report overwrite the file it names.
bool WritableRegularFile(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return false;
    }
    return true;
}

} // namespace

// A new file is made exclusively, so nothing planted under the name can be opened in its
// place; an existing one is opened without following a link and checked before it is cut.
PlatformOutput* PlatformOpenOutput(const char* name, bool fresh) {
    if (name == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    std::string native = NativeName(name);
    const int common = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = open(native.c_str(), common | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == EEXIST) {
        fd = open(native.c_str(), common);
    }
    if (fd < 0) {
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (!WritableRegularFile(fd) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (fresh && ftruncate(fd, 0) != 0)) {
        int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return new PlatformOutput{fd};
}

bool PlatformWriteOutput(PlatformOutput* output, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(output->fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

long long PlatformOutputSize(PlatformOutput* output) {
    struct stat info;
    return fstat(output->fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void PlatformCutOutput(PlatformOutput* output, long long size) {
    int error = errno;
    // Should the cut fail as well, nothing more can be done; the reason kept is the write's.
    while (ftruncate(output->fd, static_cast<off_t>(size)) != 0 && errno == EINTR) {
    }
    errno = error;
}

void PlatformCloseOutput(PlatformOutput* output) {
    if (output != nullptr) {
        close(output->fd);
        delete output;
    }
}

bool PlatformRemoveFile(const char* name) {
    if (name == nullptr) {
        return true;
    }
    std::string native = NativeName(name);
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return false;
    }
    return unlink(native.c_str()) == 0 || errno == ENOENT;
}

const char* PlatformFileError() {
    return std::strerror(errno);
}

void PlatformOpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // The lowest free descriptor is the closed one (those below it are open by now).
            int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                close(opened);
            }
        }
    }
}
