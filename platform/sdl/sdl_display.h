// The desktop display, as the program's end needs it.
#pragma once

// Frees the renderer and the screen texture if the game left them; before the window goes.
void SdlDestroyScreen();
