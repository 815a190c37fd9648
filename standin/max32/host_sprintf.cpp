// The host's sprintf: a plain vsprintf (on Windows MinGW's C99 one, so that it formats as on
// Linux). MaxAPI.dll exports it under the name sprintf; on Linux the module's
// -Wl,--wrap=sprintf link binds it as __wrap_sprintf.
#include <stdarg.h>
#include <stdio.h>

extern "C" int standin_host_sprintf(char *buffer, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int written = vsprintf(buffer, format, ap);
    va_end(ap);
    return written;
}

#ifndef _WIN32
extern "C" int __wrap_sprintf(char *buffer, const char *format, ...)
    __attribute__((alias("standin_host_sprintf")));
#endif
