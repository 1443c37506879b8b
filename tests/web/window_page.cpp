// The page as the window's behaviour table needs it on the browser backend: no input of its own
// (the table posts it), a clock standing still, and nothing to show.
#include "platform/web/web_internal.h"

extern "C" {
int tevrolin_web_next_message(UINT*, WPARAM*, LPARAM*) {
    return 0;
}
double tevrolin_web_now() {
    return 0;
}
double tevrolin_web_steady_now() {
    return 0;
}
double tevrolin_web_animation_frame() {
    return 0;
}
void tevrolin_web_show(const unsigned char*, int, int, int, int) {}
void tevrolin_web_set_icon(const unsigned char*, int, int) {}
void tevrolin_web_show_pointer(int) {}
void tevrolin_web_game_ended(int) {}
}
