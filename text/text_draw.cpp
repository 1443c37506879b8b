// Placeholder until text lands.
#include "text/font.h"
#include "text/text.h"

void LoadFonts() {}
void DrawText(int, int, int, int, const char*, ...) {}
