/*
 * Writes SDL failures to stderr; the once-only form sets the caller's flag before it reports.
 */
#include "platform/sdl/sdl_error.h"

#include <SDL.h>

#include <cstdio>

void SdlReportError(const char* what) {
    std::fprintf(stderr, "tevrolin: %s: %s\n", what, SDL_GetError());
}

void SdlReportErrorOnce(bool& reported, const char* what) {
    if (!reported) {
        reported = true;
        SdlReportError(what);
    }
}
