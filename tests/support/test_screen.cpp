/*
 * Lends the drawing globals a buffer filled with one known byte, so that pixels drawn and padding
 * overwritten can be found afterwards by comparing with that byte.
 */
#include "tests/support/test_screen.h"

#include "display/display.h"

#include <cstring>

TestScreen::TestScreen(int pitch, unsigned char fill)
    : pitch_(pitch), fill_(fill), bytes_(std::size_t(pitch) * 480, fill) {
    makeCurrent();
}

void TestScreen::makeCurrent() {
    BackBits = bytes_.data();
    Pitch = pitch_;
    for (int y = 0; y < 480; ++y) {
        RowOffset[y] = y * pitch_;
    }
}

TestScreen::~TestScreen() {
    // Only BackBits is cleared. Another TestScreen that is still alive must call makeCurrent()
    // before it is drawn on again.
    BackBits = nullptr;
}

// Compared a row at a time: the fuzz targets check the padding after every input.
bool TestScreen::paddingUntouched() const {
    std::size_t padding = std::size_t(pitch_ - 640);
    std::vector<unsigned char> fill(padding, fill_);
    for (int y = 0; y < 480; ++y) {
        // At pitch 640 there is no padding, and the last row's index, 479 * 640 + 640, would be
        // one past the end of bytes_.
        if (padding != 0 &&
            std::memcmp(&bytes_[std::size_t(y * pitch_ + 640)], fill.data(), padding) != 0) {
            return false;
        }
    }
    return true;
}

int TestScreen::changedPixels() const {
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            changed += at(x, y) != fill_ ? 1 : 0;
        }
    }
    return changed;
}
