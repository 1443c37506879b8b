// Every test starts from the globals of a fresh process: the game's subsystems and the
// headless backend are put back to their start values before each test, and a test that
// leaves the working directory, the environment or a signal handler changed, or a file open,
// fails.
#pragma once

#include <string>
#include <vector>

// Puts every subsystem's globals and the headless backend back to their start values.
void ResetAllState();

// Takes the start values of the game's globals; called once, before the first test.
void RecordStartValues();
// The names of the game's globals whose start values are checked, as the table holds them.
std::vector<std::string> CheckedGlobalNames();
// Overwrites every byte of the game's globals, for a test of the resets themselves.
void FillGlobals(unsigned char byte);
// The names of the game's globals that differ from the recorded start values.
std::vector<std::string> GlobalsOffTheirStartValues();

// Installs the listener that resets before each test and checks what each test leaves.
void InstallFreshStateListener();
