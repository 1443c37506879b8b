// An icon file of any bytes, read as the desktop backend reads the window icon: a decoded
// image has the size it claims and its pixels were read from inside the file.
#include "platform/icon_file.h"
#include "tests/fuzz/structured_mutation.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen("in.ico", "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    IconImage image{};
    if (ReadIconFile("in.ico", &image)) {
        if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256 ||
            image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4 ||
            image.pixels.size() > size) {
            __builtin_trap();
        }
    }
    return 0;
}

// Most mutations keep the directory's header (reserved 0, type 1) and set one field the
// reader looks at to an edge value: the image count, an entry's width, bits or offset, or the
// width, height, bits or header size of the bitmap an entry points to. A few change any byte,
// so that wrong headers stay in the corpus too.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (size < 22 || random() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    PutLe(data, 0, 2);
    PutLe(data + 2, 1, 2);
    struct Field {
        std::size_t at;
        int bytes;
    } fields[64];
    int count = 0;
    fields[count++] = {4, 2};
    for (std::size_t entry = 6; entry + 16 <= size && count < 56; entry += 16) {
        fields[count++] = {entry, 1};
        fields[count++] = {entry + 6, 2};
        fields[count++] = {entry + 12, 4};
        std::size_t bitmap = GetLe(data + entry + 12, 4);
        if (bitmap < size && size - bitmap >= 16) {
            fields[count++] = {bitmap, 4};
            fields[count++] = {bitmap + 4, 4};
            fields[count++] = {bitmap + 8, 4};
            fields[count++] = {bitmap + 14, 2};
        }
    }
    if (random() % 4 == 0) {
        return 6 + LLVMFuzzerMutate(data + 6, size - 6, maxSize - 6);
    }
    const Field& field = fields[random() % std::size_t(count)];
    PutLe(data + field.at, EdgeValue(random), field.bytes);
    return size;
}
