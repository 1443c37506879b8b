// The main of every test program: GoogleTest with the state of every test made fresh.
#include "tests/support/fresh_state.h"

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv) {
    // Before anything runs, the globals hold exactly what a new process starts with.
    RecordStartValues();
#ifdef SIGXFSZ
    // The report's first opening turns a file-size limit's signal off for the whole process;
    // the tests start with it off so that no test seems to change it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    InstallFreshStateListener();
    return RUN_ALL_TESTS();
}
