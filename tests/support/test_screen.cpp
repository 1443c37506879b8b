#include "tests/support/test_screen.h"

#include "display/display.h"

TestScreen::TestScreen(int pitch, unsigned char fill)
    : pitch_(pitch), fill_(fill), bytes_(std::size_t(pitch) * 480, fill) {
    BackBits = bytes_.data();
    Pitch = pitch;
    for (int y = 0; y < 480; ++y) {
        RowOffset[y] = y * pitch;
    }
}

TestScreen::~TestScreen() {
    BackBits = nullptr;
}

bool TestScreen::paddingUntouched() const {
    for (int y = 0; y < 480; ++y) {
        for (int x = 640; x < pitch_; ++x) {
            if (at(x, y) != fill_) {
                return false;
            }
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
