// What an implementation of the DirectDraw interfaces supplies to run the behaviour table
// (ddraw_behaviour_test.cpp) besides platform/ddraw.h itself: the emulated one through the
// headless backend here, a system's own where that can be built. Where an implementation
// cannot do a thing, its function returns false and the cases that need it are skipped.
#pragma once

#include "platform/ddraw.h"

#include <vector>

// Before each case: the state of a new process, and a window that may own the display.
void HarnessStart();
HWND HarnessWindow();
// Whether this is the emulated DirectDraw, which answers every case as the table says. A
// system's own must agree where the game relies on the answer; elsewhere a difference is
// printed, not failed, and calls through released objects or null out-pointers are not
// made at all.
bool HarnessIsEmulation();
// Makes the flip chain's memory lost, as when another program takes the screen.
bool HarnessLoseSurfaces();
// The palette the display shows now: 256 triples of red, green and blue.
bool HarnessShownPalette(unsigned char colours[768]);
// The frame presented last: 640 x 480 palette indices, rows packed.
bool HarnessLastFrame(std::vector<unsigned char>& indices);
