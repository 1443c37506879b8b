// An ANI file of any bytes behind a byte of choices, loaded into an empty store and into one
// that is nearly full. The first byte's low two bits choose what stands under the file's
// name (the file, nothing, a directory, a link to itself); bits 2 and 3 ask for a page past
// the last and before the first as well.
#include "tests/fuzz/image_fuzz.h"
#include "tests/fuzz/structured_mutation.h"

namespace {

constexpr std::size_t SIGNATURE_AT = 1;
constexpr std::size_t COUNT_AT = SIGNATURE_AT + 28;
const char Signature[28] = "Quellbrand ANI FILE VER 2.0";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    int flags = size > 0 ? data[0] : 0;
    std::size_t skip = size > 0 ? 1 : 0;
    PlantInput("in.ani", data + skip, size - skip, flags);
    if (flags & 4) {
        LoadAniFile(PAGE_COUNT, "in.ani");
    }
    if (flags & 8) {
        LoadAniFile(-1, "in.ani");
    }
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

// Most mutations keep the signature whole and change the choices, the frame count, a frame's
// width or height (found by walking the frames as the loader does), or the bytes behind the
// signature; a few change any byte, so that wrong signatures stay in the corpus too.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (size < COUNT_AT + 4 || random() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data + SIGNATURE_AT, Signature, sizeof Signature);
    switch (random() % 4) {
    case 0:
        data[0] = static_cast<std::uint8_t>(random());
        return size;
    case 1: {
        // The count, or a field of one of the frames before the end.
        std::size_t fields[64];
        int count = 0;
        fields[count++] = COUNT_AT;
        for (std::size_t at = COUNT_AT + 4; at + 8 <= size && count < 62;) {
            fields[count++] = at;
            fields[count++] = at + 4;
            long width = static_cast<short>(GetLe(data + at, 2));
            long height = static_cast<short>(GetLe(data + at + 4, 2));
            at += 8 + static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0);
        }
        PutLe(data + fields[random() % std::size_t(count)], EdgeValue(random), 4);
        return size;
    }
    default:
        return COUNT_AT + LLVMFuzzerMutate(data + COUNT_AT, size - COUNT_AT, maxSize - COUNT_AT);
    }
}
