// An ANI file of any bytes, loaded into an empty store and into one that is nearly full.
#include "tests/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    WriteInput("in.ani", data, size);
    Touching([] {
        LoadAniFile(7, "in.ani");
        LoadAniFile(7, "in.ani");
    });
    ArenaUsed = ARENA_SIZE - 300;
    Touching([] { LoadAniFile(8, "in.ani"); });
    if (ArenaUsed > ARENA_SIZE) {
        __builtin_trap();
    }
    DrawEveryFrame();
    return 0;
}
