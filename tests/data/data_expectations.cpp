/*
 * Holds the sprite pages the data tests expect, and decodes animation and PCX files independently
 * of the game's loaders. Both readers take a whole file as a string of bytes and fetch its numbers
 * through Le. A wrong header field is recorded as a test failure and reading goes on, while data
 * that ends too soon stops the reader, which returns what it has decoded so far. SharesOf measures
 * how well a decoded frame fits a box.
 */
#include "tests/data/data_expectations.h"

#include <gtest/gtest.h>

// Each page lists one width and height per frame, so the length of the list is also the expected
// frame count.
const std::vector<PageExpectation>& ExpectedPages() {
    static const std::vector<PageExpectation> pages = {
        {0, "enemy0.ani", {{64, 48}, {64, 48}, {64, 48}, {64, 48}}},
        {1, "player.ani", {{72, 60}, {72, 60}, {72, 60}, {72, 60}}},
        {2, "hud.ani", {{13, 13}, {4, 7}}},
        {3, "enemy1.ani", {{64, 48}, {64, 48}, {64, 48}, {64, 48}}},
        {4, "enemy2.ani", {{64, 48}, {64, 48}, {64, 48}, {64, 48}}},
        {5, "ground.ani", {{640, 86}}},
        {6, "enemy3.ani", {{80, 48}, {80, 48}, {80, 48}, {80, 48}}},
    };
    return pages;
}

// The box includes its right and bottom edges, and colour 255 counts as clear. Both counts are
// divisors, so the box must cover at least one pixel of the frame and leave one out.
BoxShares SharesOf(const Pixels& frame, Box box) {
    int inside = 0, opaqueInside = 0, outside = 0, clearOutside = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            bool clear = frame.At(x, y) == 255;
            if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) {
                ++inside;
                opaqueInside += !clear;
            } else {
                ++outside;
                clearOutside += clear;
            }
        }
    }
    return {double(opaqueInside) / inside, double(clearOutside) / outside};
}

// Reads a little-endian number of up to four bytes, last byte first: 80 02 gives 0x02, then 0x0280
// = 640.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + std::size_t(i)));
    }
    return value;
}

std::vector<Pixels> ReadAniFrames(const std::string& bytes) {
    std::vector<Pixels> frames;
    EXPECT_GE(bytes.size(), 32u);
    if (bytes.size() < 32) {
        return frames;
    }
    // The text has 27 characters; the explicit length of 28 takes in its closing zero byte, which
    // the file holds too.
    EXPECT_EQ(bytes.substr(0, 28), std::string("Quellbrand ANI FILE VER 2.0", 28));
    std::int32_t count = std::int32_t(Le(bytes, 28, 4));
    std::size_t at = 32;
    for (std::int32_t i = 0; i < count; ++i) {
        if (bytes.size() < at + 8) {
            ADD_FAILURE() << "frame " << i << " has no size fields";
            return frames;
        }
        Pixels frame;
        frame.width = int(Le(bytes, at, 4));
        frame.height = int(Le(bytes, at + 4, 4));
        std::size_t size = std::size_t(frame.width) * std::size_t(frame.height);
        // Checked before copying, so the pixels stay within the file. A 64 by 48 frame needs 8 +
        // 3072 bytes, and the next one starts 3080 further on.
        if (bytes.size() < at + 8 + size) {
            ADD_FAILURE() << "frame " << i << " ends before its pixels";
            return frames;
        }
        frame.bytes.assign(bytes.begin() + long(at + 8), bytes.begin() + long(at + 8 + size));
        frames.push_back(std::move(frame));
        at += 8 + size;
    }
    EXPECT_EQ(at, bytes.size()) << "bytes after the last frame";
    return frames;
}

PcxPicture ReadPcx(const std::string& bytes) {
    PcxPicture picture;
    // A 128-byte header, then at the end one marker byte and 256 colours of three bytes.
    if (bytes.size() < 128 + 769) {
        ADD_FAILURE() << "too short for a PCX picture with a palette: " << bytes.size();
        return picture;
    }
    EXPECT_EQ(Le(bytes, 0, 1), 10u);
    EXPECT_EQ(Le(bytes, 1, 1), 5u) << "version";
    EXPECT_EQ(Le(bytes, 2, 1), 1u) << "run-length coding";
    EXPECT_EQ(Le(bytes, 3, 1), 8u) << "bits per pixel";
    EXPECT_EQ(Le(bytes, 4, 2), 0u);
    EXPECT_EQ(Le(bytes, 6, 2), 0u);
    // The last column and row, counted from 0, so the picture is 640 by 480.
    EXPECT_EQ(Le(bytes, 8, 2), 639u);
    EXPECT_EQ(Le(bytes, 10, 2), 479u);
    EXPECT_EQ(Le(bytes, 65, 1), 1u) << "planes";
    EXPECT_EQ(Le(bytes, 66, 2), 640u) << "bytes per line";
    EXPECT_EQ(Le(bytes, bytes.size() - 769, 1), 12u) << "palette marker";
    picture.palette = bytes.substr(bytes.size() - 768);
    std::size_t at = 128;
    // Stops at the marker, so that palette bytes are not decoded as pixels.
    std::size_t end = bytes.size() - 769;
    for (int row = 0; row < 480; ++row) {
        int column = 0;
        while (column < 640) {
            if (at >= end) {
                ADD_FAILURE() << "the pixel data ends in row " << row;
                return picture;
            }
            unsigned char c = static_cast<unsigned char>(bytes[at++]);
            int count = 1;
            unsigned char value = c;
            // The top two bits mark a run, the low six give its length, and the next byte its
            // colour: C5 07 is five pixels of 7. A single pixel of colour 192 or above therefore
            // needs a run of one.
            if (c >= 192) {
                count = c & 63;
                value = static_cast<unsigned char>(bytes.at(at++));
            }
            if (column + count > 640) {
                ADD_FAILURE() << "a run crosses the end of row " << row;
                return picture;
            }
            picture.indices.insert(picture.indices.end(), std::size_t(count), value);
            column += count;
        }
    }
    EXPECT_EQ(at, end) << "bytes between the last row and the palette marker";
    return picture;
}
