// Small ANI and PCX files built in the tests, byte by byte.
#pragma once

#include <string>
#include <vector>

struct AniFrame {
    int widthField;
    int heightField;
    std::string pixels;
};

// A frame of width x height pixels, all of one value or given row by row.
AniFrame SolidFrame(int width, int height, unsigned char value);
AniFrame RowsFrame(const std::vector<std::string>& rows);

std::string Int32Bytes(int value);
// An ANI file: the signature, the frame count (the number of frames unless given), frames.
std::string AniFileBytes(const std::vector<AniFrame>& frames);
std::string AniFileBytes(int count, const std::vector<AniFrame>& frames);
const std::string& AniSignature();

// A PCX file: a 128-byte header for 640 x 480 x 8, the coded pixel data as given, the
// marker byte 12 and the palette.
std::string PcxFileBytes(const std::string& data, const std::string& palette);
// The run-length code of 480 rows of 640 pixels, as a PCX writer makes it.
std::string PcxEncode(const std::string& pixels);
// A palette whose entry i is (i, 255 - i, i ^ 0x5A).
std::string TestPalette();

// Stores a frame in the arena behind ArenaUsed as the loader would; returns its offset.
int StoreFrame(int width, int height, const std::string& pixels);
