// The one conversion of a presented frame: palette indices through a table of 256 ready-made
// 32-bit pixels, written straight into the texture's memory. Kept free of SDL so that a
// benchmark can link it on its own.
#pragma once

#include <cstdint>

void ConvertIndexedFrame(const unsigned char* indices, int indexPitch, const std::uint32_t* table,
                         void* pixels, int pixelPitch, int width, int height);
