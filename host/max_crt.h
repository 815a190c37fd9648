/* The host's C runtime, MAXCRT.dll: malloc and free, the only allocator the external uses.
 * They keep the standard C declarations; the build binds them to the host's runtime (import
 * definitions on Windows, the linker's --wrap onto the stand-in on Linux), never to the
 * toolchain's own C library. */
#ifndef CRESTSYNC_HOST_MAX_CRT_H
#define CRESTSYNC_HOST_MAX_CRT_H

#include <stdlib.h> /* malloc: a block or null; free: release, null accepted */

#endif
