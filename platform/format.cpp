// wsprintfA for the backends that are not Windows: printf formatting into at most 1024 bytes,
// the most the system's own function writes.
#include "platform/win32.h"

#if !defined(TEVROLIN_SYSTEM_WINDOWS_API)

#include <cstdarg>
#include <cstdio>

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, 1024, format, args);
    va_end(args);
    return n < 1024 ? n : 1023;
}

#endif
