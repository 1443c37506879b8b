// A PCX file of any bytes; its decoded pixels are then also read as frame headers, so the
// drawer meets every kind of size.
#include "tests/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    WriteInput("in.pcx", data, size);
    ArenaUsed = size > 0 && data[0] % 2 ? ARENA_SIZE - PCX_PICTURE_SIZE - data[0] % 3 + 1 : 5;
    int before = ArenaUsed;
    LoadPcx("in.pcx");
    if (ArenaUsed != before && ArenaUsed != before + PCX_PICTURE_SIZE) {
        __builtin_trap();
    }
    for (int offset : {0, 1, 640, 4097, PCX_PICTURE_SIZE - 4, PCX_PICTURE_SIZE - 1}) {
        DrawAt(BackgroundOffset + offset, 2);
    }
    CheckPadding();
    return 0;
}
