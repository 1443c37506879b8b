// An image list and the ANI files it may name. The input: a byte of choices, a repeat count,
// two bytes of the list's length, the list, and the bytes written as the files "a", "b" and
// "c" (the second and third cut shorter), so the list's names can hit real files. The list
// is written repeat + 1 times over when bit 7 of the choices asks for it, so that a small
// input reaches the list's limits of size and lines (a repeated list costs as many times the
// work, so most inputs leave it off). The choices: bits 0-1 what stands under the list's name
// (the file, nothing, a directory, a link to itself); bits 2-4 which call on the open list
// fails as on a failing disk (none, the first or second ftell or fseek, a fread).
#include "tests/fuzz/image_fuzz.h"

#include <cerrno>
#include <vector>

extern "C" {
std::size_t __real_fread(void* to, std::size_t size, std::size_t count, std::FILE* file);
long __real_ftell(std::FILE* file);
int __real_fseek(std::FILE* file, long offset, int whence);
}

namespace {

// The failing disk: armed for one list, it fails the chosen call on the first file a call is
// made on after arming, which is the list (its size is taken before anything is read). The
// list's size is taken with ftell, fseek, ftell, fseek: choices 1-4 fail one of those, 5-7
// the first, second or third fread.
struct StdioFault {
    int chosen = 0;
    std::FILE* list = nullptr;
    int positionCalls = 0;
    int reads = 0;
};
StdioFault Fault;

bool OnTheList(std::FILE* file) {
    if (Fault.chosen == 0) {
        return false;
    }
    if (Fault.list == nullptr) {
        Fault.list = file;
    }
    return file == Fault.list;
}

} // namespace

extern "C" std::size_t __wrap_fread(void* to, std::size_t size, std::size_t count,
                                    std::FILE* file) {
    if (OnTheList(file) && ++Fault.reads == Fault.chosen - 4) {
        errno = EIO;
        return 0;
    }
    return __real_fread(to, size, count, file);
}

extern "C" long __wrap_ftell(std::FILE* file) {
    if (OnTheList(file) && ++Fault.positionCalls == Fault.chosen) {
        errno = EIO;
        return -1;
    }
    return __real_ftell(file);
}

extern "C" int __wrap_fseek(std::FILE* file, long offset, int whence) {
    if (OnTheList(file) && ++Fault.positionCalls == Fault.chosen) {
        errno = EIO;
        return -1;
    }
    return __real_fseek(file, offset, whence);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    int flags = size > 0 ? data[0] : 0;
    int repeat = size > 1 && (flags & 0x80) != 0 ? data[1] : 0;
    std::size_t head = size < 4 ? size : 4;
    std::size_t listSize = size >= 4 ? (data[2] | data[3] << 8) : 0;
    const std::uint8_t* list = data + head;
    std::size_t left = size - head;
    if (listSize > left) {
        listSize = left;
    }
    const std::uint8_t* ani = list + listSize;
    std::size_t aniSize = left - listSize;
    std::vector<std::uint8_t> lists;
    // Past the megabyte the game reads nothing more, so no more is written.
    for (int i = 0; i <= repeat && long(lists.size()) <= MAX_LIST_BYTES; ++i) {
        lists.insert(lists.end(), list, list + listSize);
    }
    PlantInput("list.txt", lists.data(), lists.size(), flags);
    WriteInput("a", ani, aniSize);
    WriteInput("b", ani, aniSize / 2);
    WriteInput("c", ani, aniSize > 40 ? 40 : aniSize);
    Fault = StdioFault{};
    Fault.chosen = flags >> 2 & 7;
    Touching([] { LoadImageList("list.txt"); });
    Fault = StdioFault{};
    DrawEveryFrame();
    return 0;
}
