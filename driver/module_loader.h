/* Opening the module the host's way: load the library, look up its entry (`main` for the
 * 32-bit host, `ext_main` for the 64-bit one) and call it. */
#ifndef CRESTSYNC_DRIVER_MODULE_LOADER_H
#define CRESTSYNC_DRIVER_MODULE_LOADER_H

#include <stddef.h>

typedef void (*module_entry_fn)(void); /* called through module_start */

/* The module's path: $CRESTSYNC_MODULE, else crestsync~.so (crestsync~.mxe, or .mxe64 for the
 * 64-bit host, on Windows) beside the running executable. Returns 0 on success. */
int module_default_path(char *path, size_t size);

/* Opens the library at PATH and finds its entry. Returns 0 with *ENTRY set; otherwise
 * nonzero with one line in ERR. The library stays loaded for the life of the process. */
int module_open(const char *path, module_entry_fn *entry, char *err, size_t errlen);

/* Calls the entry as the host does: main() on the 32-bit host, ext_main(resources) on the
 * 64-bit one (no resources are given). */
void module_start(module_entry_fn entry);

#endif
