// The Windows programs' 60 Hz: each flip waits for a deadline on the performance counter,
// exactly 1/60 s after the one before, whatever the monitor's refresh or the flip itself waits
// for. Motion in the game is counted in frames, so this clock decides how fast it runs.
#pragma once

// Waits for the next deadline. The first call, and a call more than a few deadlines late,
// start counting afresh at once instead of running a burst of frames to catch up.
void WindowsWaitForRetrace();
