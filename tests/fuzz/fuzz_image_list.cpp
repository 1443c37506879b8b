// An image list and the ANI files it may name: the first two bytes give the list's length,
// the rest of the input is written as the files "a", "b" and "c" (the second and third
// cut shorter), so the list's names can hit real files.
#include "tests/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartInput();
    std::size_t listSize = size >= 2 ? (data[0] | data[1] << 8) : 0;
    const std::uint8_t* list = data + (size >= 2 ? 2 : size);
    std::size_t left = size - (list - data);
    if (listSize > left) {
        listSize = left;
    }
    const std::uint8_t* ani = list + listSize;
    std::size_t aniSize = left - listSize;
    WriteInput("list.txt", list, listSize);
    WriteInput("a", ani, aniSize);
    WriteInput("b", ani, aniSize / 2);
    WriteInput("c", ani, aniSize > 40 ? 40 : aniSize);
    Touching([] { LoadImageList("list.txt"); });
    DrawEveryFrame();
    return 0;
}
