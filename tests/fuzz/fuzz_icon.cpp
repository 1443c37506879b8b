// An icon file of any bytes, read as the desktop backend reads the window icon: a decoded
// image has the size it claims and its pixels were read from inside the file.
#include "platform/icon_file.h"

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
