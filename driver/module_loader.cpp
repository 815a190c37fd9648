// The module loader: dlopen/dlsym on Linux, LoadLibrary/GetProcAddress on Windows. The only
// file of the driver with system-specific calls.
#include "driver/module_loader.h"
#include "host/max_api.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32) && defined(CRESTSYNC_HOST_MAX64)
#include <windows.h>
static const char MODULE_FILE[] = "crestsync~.mxe64";
#elif defined(_WIN32)
#include <windows.h>
static const char MODULE_FILE[] = "crestsync~.mxe";
#else
#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>
static const char MODULE_FILE[] = "crestsync~.so";
#endif

/* The directory of the running executable, with its trailing separator. */
static int executable_dir(char *dir, size_t size) {
#ifdef _WIN32
    // GetModuleFileNameA returns the full buffer size when it had to cut the path, so n >= size
    // refuses a cut path as well as a failed call.
    DWORD n = GetModuleFileNameA(nullptr, dir, (DWORD)size);
    if (n == 0 || n >= size)
        return 1;
#else
    // readlink adds no terminator, so one byte is held back for it. A result that fills the
    // remaining size - 1 bytes may have been cut and goes to the fallback below.
    ssize_t n = readlink("/proc/self/exe", dir, size - 1);
    if (n > 0 && (size_t)n < size - 1) {
        dir[n] = '\0';
    } else {
        /* Without /proc (a chroot): the path the program was started by, made absolute
           (nothing has changed the working folder yet). */
        const char *started = (const char *)getauxval(AT_EXECFN);
        // realpath allocates its result here. Whether it fits is decided before the copy, and the
        // memory is freed on both outcomes.
        char *real = started ? realpath(started, nullptr) : nullptr;
        const int fits = real && strlen(real) < size;
        if (fits)
            strcpy(dir, real);
        free(real);
        if (!fits)
            return 1;
    }
#endif
    char *slash = strrchr(dir, '/');
#ifdef _WIN32
    char *backslash = strrchr(dir, '\\');
    // A Windows path may mix both separators; the later one ends the directory.
    if (!slash || (backslash && backslash > slash))
        slash = backslash;
#endif
    if (!slash)
        return 1;
    // Cutting after the separator keeps it: /opt/bin/crestsync-host becomes /opt/bin/, ready for a
    // file name to be appended.
    slash[1] = '\0';
    return 0;
}

int module_default_path(char *path, size_t size) {
    // A variable that is set but empty counts as unset.
    const char *named = getenv("CRESTSYNC_MODULE");
    // snprintf returns the length it wanted to write, so a result of SIZE or more means the path
    // was cut and is reported as failure.
    if (named && *named)
        return snprintf(path, size, "%s", named) >= (int)size;
    if (executable_dir(path, size))
        return 1;
    // The file name goes straight after the directory, within whatever room that left.
    size_t used = strlen(path);
    return snprintf(path + used, size - used, "%s", MODULE_FILE) >= (int)(size - used);
}

int module_open(const char *path, module_entry_fn *entry_fn, char *err, size_t errlen) {
#ifdef _WIN32
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        DWORD code = GetLastError();
        char reason[256] = "";
        // Some system messages contain inserts such as %1 for the file's name. Each of the four
        // slots holds the path, so such a text is filled in from valid arguments.
        DWORD_PTR inserts[4] = {(DWORD_PTR)path, (DWORD_PTR)path, (DWORD_PTR)path, (DWORD_PTR)path};
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                 nullptr, code, 0, reason, sizeof reason, (va_list *)inserts);
        while (n > 0 && (reason[n - 1] == '\n' || reason[n - 1] == '\r' || reason[n - 1] == ' '))
            reason[--n] = '\0'; /* the system's text ends in CR LF: one line */
        snprintf(err, errlen, "cannot load module %s: %s (error %lu)", path,
                 n > 0 ? reason : "unknown reason", (unsigned long)code);
        return 1;
    }
    FARPROC entry = GetProcAddress(library, HOST_MODULE_ENTRY_NAME);
    if (!entry) {
        snprintf(err, errlen, "module %s has no %s", path, HOST_MODULE_ENTRY_NAME);
        return 1;
    }
    *entry_fn = (module_entry_fn)(void *)entry;
#else
    // RTLD_NOW resolves the module's undefined functions here, so a missing one is reported as a
    // load error and not at its first call. RTLD_LOCAL keeps the module's symbols out of later
    // lookups by other libraries.
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        snprintf(err, errlen, "cannot load module %s: %s", path, dlerror());
        return 1;
    }
    void *entry = dlsym(library, HOST_MODULE_ENTRY_NAME);
    if (!entry) {
        snprintf(err, errlen, "module %s has no %s", path, HOST_MODULE_ENTRY_NAME);
        return 1;
    }
    *entry_fn = (module_entry_fn)entry;
#endif
    return 0;
}

// The entry travels as a generic function pointer and is cast back to its real signature for the
// call. The int that the 32-bit entry returns is ignored.
void module_start(module_entry_fn entry) {
#if defined(CRESTSYNC_HOST_MAX64)
    ((void (*)(void *))entry)(nullptr);
#else
    ((int (*)(void))entry)();
#endif
}
