/* The records and widths of the 32-bit host (Max 6.1 and 7, crestsync~.mxe): 6-byte atoms,
 * 32-bit error codes and the signal-object header the instance record begins with. On x86-64
 * Linux the same declarations are built with 8-byte pointers. Included by host/max_api.h. */
#ifndef CRESTSYNC_HOST_MAX32_MAX_TYPES_H
#define CRESTSYNC_HOST_MAX32_MAX_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t host_err;         /* 0 on success; never examined by the external */
typedef host_long host_atom_long; /* the integer an atom holds */

/* A typed argument cell: a 16-bit tag, then a 4-byte value on 32-bit builds (6 bytes). */
#pragma pack(push, 2)
typedef struct host_atom {
    int16_t type;
    union {
        host_atom_long l;
        float f;
        host_symbol *s;
        host_object *o;
    } w;
} host_atom;
#pragma pack(pop)

/* Header of the host's audio-processing objects: the plain header, then signal
 * bookkeeping that only the host uses. */
typedef struct host_signal_object {
    host_object ob;
    void *signal_words[3];
    int16_t signal_count;
    int16_t signal_flags;
} host_signal_object;

/* What an instance record of this host begins with; `ob` is its plain object header. */
typedef host_signal_object host_instance_header;

/* The atom count the host hands a deferred job, and the most a message may carry to it. */
typedef host_long host_defer_count;
#define HOST_DEFER_MAX_ATOMS INT32_MAX

/* The widths of class_new's first type code and of attr_args_process's count, and the most
 * creation atoms that count holds. */
typedef host_long host_type_code;
typedef host_long host_args_count;
#define HOST_ARGS_MAX INT32_MAX

#ifdef __cplusplus
}
#endif

#endif
