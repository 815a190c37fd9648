// The host runtime's malloc, free and sprintf under the names the module's link binds them to
// on Linux (-Wl,--wrap=malloc,--wrap=free,--wrap=sprintf). Windows exports them from DLLs.
#include "standin/standin.h"

#include <stdarg.h>
#include <stdio.h>

#ifndef _WIN32
extern "C" void *__wrap_malloc(size_t size) {
    return standin_host_malloc(size);
}

extern "C" void __wrap_free(void *block) {
    standin_host_free(block);
}

/* The host's sprintf: a plain vsprintf. */
extern "C" int __wrap_sprintf(char *buffer, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int written = vsprintf(buffer, format, ap);
    va_end(ap);
    return written;
}
#endif
