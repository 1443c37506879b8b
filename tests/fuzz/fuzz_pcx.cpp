// A PCX file of any bytes; its decoded pixels are then also read as frame headers, so the
// drawer meets every kind of size. The first byte chooses: whether a marker and palette are
// appended (so that short inputs reach the decoder), how full the arena is beforehand,
// (bits 5 and 6) what stands under the file's name, and (bit 7) a disk error on the first
// read, the palette's.
#include "tests/fuzz/image_fuzz.h"

#include <cerrno>
#include <vector>

extern "C" std::size_t __real_fread(void* to, std::size_t size, std::size_t count, std::FILE* file);

namespace {

bool FailNextRead;

} // namespace

extern "C" std::size_t __wrap_fread(void* to, std::size_t size, std::size_t count,
                                    std::FILE* file) {
    if (FailNextRead) {
        FailNextRead = false;
        errno = EIO;
        return 0;
    }
    return __real_fread(to, size, count, file);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    unsigned mode = size > 0 ? data[0] : 0;
    std::vector<std::uint8_t> file(data + (size > 0 ? 1 : 0), data + size);
    if (mode & 1) {
        file.push_back(12);
        for (int i = 0; i < PCX_PALETTE_SIZE; ++i) {
            file.push_back(static_cast<std::uint8_t>(i * 13));
        }
    }
    PlantInput("in.pcx", file.data(), file.size(), int(mode >> 5));
    ArenaUsed = mode & 2 ? ARENA_SIZE - PCX_PICTURE_SIZE + 1 - (mode >> 2) % 3 : 5;
    int before = ArenaUsed;
    FailNextRead = (mode & 0x80) != 0;
    Touching([] { LoadPcx("in.pcx"); });
    FailNextRead = false;
    if (ArenaUsed != before && ArenaUsed != before + PCX_PICTURE_SIZE) {
        __builtin_trap();
    }
    for (int offset : {0, 1, 640, 4097, PCX_PICTURE_SIZE - 4, PCX_PICTURE_SIZE - 1}) {
        DrawAt(BackgroundOffset + offset, 2);
    }
    CheckPadding();
    return 0;
}
