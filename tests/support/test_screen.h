// A back buffer of the test's own for drawing code: points BackBits, Pitch and RowOffset at
// a block of 480 rows of the chosen pitch, so drawing can be tested without a display.
#pragma once

#include <vector>

class TestScreen {
public:
    static constexpr unsigned char FILL = 0xA5;

    explicit TestScreen(int pitch = 640, unsigned char fill = FILL);
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // Points BackBits, Pitch and RowOffset at this screen again (after another took them).
    void makeCurrent();
    unsigned char at(int x, int y) const { return bytes_[std::size_t(y * pitch_ + x)]; }
    // The bytes between column 639 and the end of each row, which no drawing may touch.
    bool paddingUntouched() const;
    // Number of visible pixels that no longer hold the fill value.
    int changedPixels() const;
    int pitch() const { return pitch_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    int pitch_;
    unsigned char fill_;
    std::vector<unsigned char> bytes_;
};
