/* Buffer references: from a name to a buffer~ or wavestore~, and the name-level queries the
 * align job and the list parsing use (check with its messages, length, rate). Also the
 * globals made once at load: the two class-name symbols and the SSE2 flag. Every operation
 * starts again from the name and keeps nothing. The operations are asked on behalf of an
 * owner, the crestsync~ instance: the 64-bit host's references belong to an object. */
#ifndef CRESTSYNC_BUFFERS_BUFFER_REFS_H
#define CRESTSYNC_BUFFERS_BUFFER_REFS_H

#include "host/max_api.h"

#include <stdint.h>

/* Sample format codes of a buffer's memory; a buffer~ always holds FMT_FLOAT32. */
enum { FMT_FLOAT32 = 0, FMT_INT16 = 2, FMT_INT24 = 3, FMT_INT32 = 4 };

/* Set once by buffer_symbols_init, read only afterwards. */
extern host_symbol *sym_buffer;    /* "buffer~" */
extern host_symbol *sym_wavestore; /* "wavestore~" */
extern int32_t simd_available;     /* 1 when the processor reports SSE2 (every x86-64 processor) */

/* The description of a valid buffer, as the host gave it. */
typedef struct buffer_info {
    void *samples;    /* frames x channels interleaved samples, in `format` */
    int32_t frames;   /* sample frames */
    int32_t channels; /* channels per frame */
    int32_t format;   /* FMT_* code, or whatever other code a wavestore~ holds */
} buffer_info;

/* Makes the symbols and asks the processor about SSE2. Called once at load. */
void buffer_symbols_init(void);

/* Frames of the valid buffer named, or 0. No claim is held afterwards. */
int32_t buffer_get_length(host_object *owner, const host_symbol *name);

/* The stored rate of the named buffer, valid or not (a buffer~'s float widened); 0.0 when
 * the name leads to neither kind, or to a kind this host's module cannot read. */
double buffer_get_sample_rate(host_object *owner, const host_symbol *name);

/* 0 when the name denotes a valid buffer of either kind (or is null); 1 after posting
 * "no buffer of name %s" or "buffer %s is not valid" attributed to `x`. */
int32_t buffer_check(const host_symbol *name, host_object *x);

/* 0 when this module can read and write the named buffer as the kind it is (or the name
 * leads to no buffer: buffer_check reports that); 1 after posting why it cannot, attributed to
 * `x`. The 32-bit host's module takes both kinds (a wavestore~ target is refused by the write,
 * the other targets still written); the 64-bit one takes no wavestore~, as source or target. */
int32_t buffer_check_usable(const host_symbol *name, host_object *x);

#endif
