/* Windows: the few calls of <dlfcn.h> that the module-loading unit tests make, on
 * LoadLibrary and GetProcAddress, so that those tests build unchanged for the Windows leg.
 * Only on the include path of those tests in the Windows build. */
#ifndef CRESTSYNC_TESTS_WINDOWS_DLFCN_H
#define CRESTSYNC_TESTS_WINDOWS_DLFCN_H

#include <stdio.h>
#include <windows.h>

#define RTLD_NOW 2
#define RTLD_LOCAL 0

static char crestsync_dlerror_text[64];

static inline void *dlopen(const char *path, int flags) {
    (void)flags;
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        snprintf(crestsync_dlerror_text, sizeof crestsync_dlerror_text,
                 "LoadLibrary failed (error %lu)", (unsigned long)GetLastError());
    }
    return (void *)library;
}

static inline void *dlsym(void *library, const char *name) {
    FARPROC entry = GetProcAddress((HMODULE)library, name);
    if (!entry) {
        snprintf(crestsync_dlerror_text, sizeof crestsync_dlerror_text,
                 "GetProcAddress failed (error %lu)", (unsigned long)GetLastError());
    }
    return (void *)entry;
}

static inline const char *dlerror(void) {
    return crestsync_dlerror_text;
}

#endif
