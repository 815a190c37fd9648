/* The records and widths of the 64-bit host (Max 8 and 9, crestsync~.mxe64): 16-byte atoms
 * with an 8-byte value at offset 8, 8-byte error codes, the plain 32-byte object header the
 * instance record begins with, and the 16-bit count of a deferred job. Included by
 * host/max_api.h; only 64-bit builds use it. */
#ifndef CRESTSYNC_HOST_MAX64_MAX_TYPES_H
#define CRESTSYNC_HOST_MAX64_MAX_TYPES_H

#include <stdint.h>

#if UINTPTR_MAX != 0xffffffffffffffffu
#error "the 64-bit host's interface is built with 8-byte pointers only"
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t host_atom_long; /* the host's pointer-sized integer of atoms and results */
typedef int64_t host_err;       /* 0 none, -1 generic, -2 invalid pointer, -4 out of memory */

/* A typed argument cell: a 16-bit tag at 0, six bytes of padding, the value at 8 (16 bytes). */
typedef struct host_atom {
    int16_t type;
    union {
        host_atom_long l;
        double f;
        host_symbol *s;
        host_object *o;
    } w;
} host_atom;

/* An instance record of this host begins with the plain object header. */
typedef struct host_instance_header {
    host_object ob;
} host_instance_header;

/* The atom count the host hands a deferred job: 16 bits (the host's material gives it as
 * short and as long; both agree on the low 16 bits, since defer takes no more), so a message
 * passed on to defer carries at most this many atoms. */
typedef int16_t host_defer_count;
#define HOST_DEFER_MAX_ATOMS INT16_MAX

/* The widths of class_new's first type code and of attr_args_process's count, and the most
 * creation atoms that count holds. */
typedef int16_t host_type_code;
typedef int16_t host_args_count;
#define HOST_ARGS_MAX INT16_MAX

#ifdef __cplusplus
}
#endif

#endif
