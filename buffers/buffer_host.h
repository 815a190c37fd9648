/* The host's half of the buffer access layer: a name's buffer opened and closed, described,
 * its samples claimed and released, and the mark that a write changed it. One implementation per
 * host: buffers/max32/ reads the records in place under their in-use counters, buffers/max64/
 * goes through the 64-bit host's buffer functions. The checks and their order, the reads and
 * the writes above it are shared. Main thread; nothing is posted. */
#ifndef CRESTSYNC_BUFFERS_BUFFER_HOST_H
#define CRESTSYNC_BUFFERS_BUFFER_HOST_H

#include "buffers/buffer_refs.h"

#include <stdint.h>

/* What a name leads to. */
enum { BUFFER_KIND_NONE = 0, BUFFER_KIND_BUFFER = 1, BUFFER_KIND_WAVESTORE = 2 };

/* An open buffer: valid from buffer_open to buffer_close. */
typedef struct buffer_handle {
    host_object *object; /* the buffer object, or null (BUFFER_KIND_NONE) */
    void *reference;     /* the host's reference by name, where the host has them */
    int32_t kind;        /* BUFFER_KIND_* */
    int32_t locked;      /* 1 while the 64-bit host's lock is held */
} buffer_handle;

/* Opens what `name` (may be null) leads to, on behalf of `owner`, and returns its kind.
 * Every open is paired with a close, whatever the kind. */
int32_t buffer_open(host_object *owner, const host_symbol *name, buffer_handle *h);
void buffer_close(buffer_handle *h);

/* 1 when the buffer is valid, else 0 (also for BUFFER_KIND_NONE). Holds no claim after. */
int32_t buffer_is_valid(buffer_handle *h);

/* 1 with `info` filled when the buffer is valid and this host's module can read it; 0 with
 * `info` untouched otherwise. Holds no claim after: info->samples is not to be used. */
int32_t buffer_get_info(buffer_handle *h, buffer_info *info);

/* Claims the samples: 1 with `info` filled, the claim held until buffer_release; or 0 with
 * `info` untouched and nothing held, when buffer_get_info would give 0. */
int32_t buffer_claim(buffer_handle *h, buffer_info *info);
void buffer_release(buffer_handle *h);

/* The stored rate, valid or not; 0.0 where it cannot be read. */
double buffer_stored_rate(buffer_handle *h);

/* Tells a claimed buffer~ that its contents changed ("dirty"). */
void buffer_mark_changed(buffer_handle *h);

#endif
