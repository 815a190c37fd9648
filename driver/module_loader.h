/* Opening the module the host's way: load the library, look up `main`. */
#ifndef CRESTSYNC_DRIVER_MODULE_LOADER_H
#define CRESTSYNC_DRIVER_MODULE_LOADER_H

#include <stddef.h>

typedef int (*module_main_fn)(void);

/* The module's path: $CRESTSYNC_MODULE, else crestsync~.so (crestsync~.mxe on Windows) beside
 * the running executable. Returns 0 on success. */
int module_default_path(char *path, size_t size);

/* Opens the library at PATH and finds its `main`. Returns 0 with *MAIN_FN set; otherwise
 * nonzero with one line in ERR. The library stays loaded for the life of the process. */
int module_open(const char *path, module_main_fn *main_fn, char *err, size_t errlen);

#endif
