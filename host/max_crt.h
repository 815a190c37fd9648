/* The host's allocator, the only one the external uses: malloc and free keep the standard C
 * declarations, and the build binds them to the host, never to the toolchain's own C library:
 * on the 32-bit host to its C runtime MAXCRT.dll, on the 64-bit host to MaxAPI.dll's
 * sysmem_newptr and sysmem_freeptr (import definitions in host/max32/ and host/max64/), and
 * on Linux onto the stand-in (the linker's --wrap). */
#ifndef CRESTSYNC_HOST_MAX_CRT_H
#define CRESTSYNC_HOST_MAX_CRT_H

#include <stdlib.h> /* malloc: a block or null; free: release, null accepted */

#endif
