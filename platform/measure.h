// Figures of a run for scripts/measure: when TEVROLIN_MEASURE names a file, the backend
// keeps in it the present path that runs, the wall-clock time of the first present, and the
// presents so far with the time of the last, rewritten about once a second.
#pragma once

// "renderer <name>", "surface" (the desktop program) or "gdi" (tevrolin.exe).
void MeasurePresentPath(const char* path);
// After each frame the screen was given (sent, or unchanged and so already showing).
void MeasurePresented();
