// The desktop backend's one way of telling about an SDL failure.
#pragma once

// Writes "tevrolin: <what>: <SDL's message>" to stderr, e.g. what = "creating the window".
void SdlReportError(const char* what);
// The same, only the first time for this `reported` flag: for failures that could repeat
// every frame.
void SdlReportErrorOnce(bool& reported, const char* what);
