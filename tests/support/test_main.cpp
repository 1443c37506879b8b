// The main of every test program: GoogleTest with the state of every test made fresh.
#include "tests/support/fresh_state.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Before anything runs, the globals hold exactly what a new process starts with.
    RecordStartValues();
    ::testing::InitGoogleTest(&argc, argv);
    InstallFreshStateListener();
    return RUN_ALL_TESTS();
}
