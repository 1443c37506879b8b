// Formatted, styled text drawn straight into the back buffer.
#pragma once

#include "platform/win32.h"

void DrawText(int x, int y, int style, int colour, const char* format, ...) PRINTF_LIKE(5, 6);
