// The host's sprintf as MaxAPI.dll exports it on Windows (the export definition names it
// sprintf): a plain vsprintf, MinGW's C99 one, so that it formats as on Linux.
#include <stdarg.h>
#include <stdio.h>

extern "C" int standin_host_sprintf(char *buffer, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int written = vsprintf(buffer, format, ap);
    va_end(ap);
    return written;
}
