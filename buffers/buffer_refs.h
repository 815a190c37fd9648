/* Buffer references: from a name to a buffer~ or wavestore~ object, the description of its
 * sample memory, its in-use counter, and the name-level queries (length, rate, check with
 * its messages). Also the globals made once at load: the two class-name symbols and the
 * SSE2 flag. Every operation starts again from the name; no reference is kept. */
#ifndef CRESTSYNC_BUFFERS_BUFFER_REFS_H
#define CRESTSYNC_BUFFERS_BUFFER_REFS_H

#include "host/max_api.h"

#include <stdint.h>

/* Sample format codes of a buffer's memory; a buffer~ always holds FMT_FLOAT32. */
enum { FMT_FLOAT32 = 0, FMT_INT16 = 2, FMT_INT24 = 3, FMT_INT32 = 4 };

/* Set once by buffer_symbols_init, read only afterwards. */
extern host_symbol *sym_buffer;    /* "buffer~" */
extern host_symbol *sym_wavestore; /* "wavestore~" */
extern int32_t simd_available;     /* 1 when the processor reports SSE2 */

/* The description of a valid buffer, as its record held it when read. */
typedef struct buffer_info {
    void *samples;    /* frames x channels interleaved samples, in `format` */
    int32_t frames;   /* sample frames */
    int32_t channels; /* channels per frame */
    int32_t format;   /* FMT_* code, or whatever other code a wavestore~ holds */
} buffer_info;

/* Makes the symbols and asks the processor about SSE2. Called once by main(). */
void buffer_symbols_init(void);

/* The class-name symbol of a host object (not null), by three reads of its records. */
host_symbol *buffer_class_name(const host_object *object);

/* The object bound to `name` when it is a buffer~ or a wavestore~; else null. `name` may
 * be null. */
host_object *buffer_resolve(const host_symbol *name);

/* 1 with `info` filled when `object` is valid; 0 with `info` untouched when it is not or
 * is null. A buffer~ is read by its own layout, every other object as a wavestore~. */
int32_t buffer_get_info(const host_object *object, buffer_info *info);

/* One atomic addition of +1 / -1 to the object's in-use counter. */
void buffer_inuse_increment(host_object *object);
void buffer_inuse_decrement(host_object *object);

/* Frames of the valid buffer named, or 0. No counter is taken. */
int32_t buffer_get_length(const host_symbol *name);

/* The stored rate of the named buffer, valid or not (a buffer~'s float widened); 0.0 when
 * the name leads to neither kind. */
double buffer_get_sample_rate(const host_symbol *name);

/* 0 when the name denotes a valid buffer of either kind (or is null); 1 after posting
 * "no buffer of name %s" or "buffer %s is not valid" attributed to `x`. */
int32_t buffer_check(const host_symbol *name, host_object *x);

#endif
