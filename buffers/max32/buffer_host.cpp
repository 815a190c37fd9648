/* The buffer access of the module for the 32-bit host: a name's bound object told by its
 * class name, the records of buffer~ and wavestore~ read in place at the byte offsets of
 * host/max32/buffer_records.h, samples claimed by one atomic addition to the in-use counter,
 * and the messages "sizeinsamps", "sr" and "dirty". Records belong to other components:
 * fields are read with memcpy (a wavestore~'s rate is not 8-byte aligned) and nothing but the
 * counter is ever changed. */
#include "buffers/buffer_host.h"
#include "buffers/max32/record_access.h"
#include "host/max32/buffer_records.h"

#include <string.h>

static int32_t record_int32(const host_object *object, int offset) {
    int32_t value;
    memcpy(&value, (const char *)object + offset, sizeof value);
    return value;
}

static void *record_pointer(const void *record, int offset) {
    void *value;
    memcpy(&value, (const char *)record + offset, sizeof value);
    return value;
}

static int32_t *record_inuse(const buffer_handle *h) {
    const int offset = h->kind == BUFFER_KIND_BUFFER ? BUFFER_OFFSET_INUSE : WAVESTORE_OFFSET_INUSE;
    return (int32_t *)((char *)h->object + offset);
}

host_symbol *buffer_class_name(const host_object *object) {
    const char *table = (const char *)record_pointer(object, 0);
    const void *class_record = record_pointer(table - CLASS_RECORD_BACK_OFFSET, 0);
    return (host_symbol *)record_pointer(class_record, 0);
}

int32_t buffer_open(host_object *owner, const host_symbol *name, buffer_handle *h) {
    (void)owner;
    h->object = nullptr;
    h->reference = nullptr;
    h->kind = BUFFER_KIND_NONE;
    h->locked = 0;
    if (!name || !name->bound)
        return h->kind;
    const host_symbol *kind = buffer_class_name(name->bound);
    if (kind == sym_buffer)
        h->kind = BUFFER_KIND_BUFFER;
    else if (kind == sym_wavestore)
        h->kind = BUFFER_KIND_WAVESTORE;
    else
        return h->kind;
    h->object = name->bound;
    return h->kind;
}

void buffer_close(buffer_handle *h) {
    h->object = nullptr;
}

int32_t buffer_get_info(buffer_handle *h, buffer_info *info) {
    const host_object *object = h->object;
    if (h->kind == BUFFER_KIND_BUFFER) {
        if (record_int32(object, BUFFER_OFFSET_VALID) == 0)
            return 0;
        info->samples = record_pointer(object, BUFFER_OFFSET_SAMPLES);
        info->frames = record_int32(object, BUFFER_OFFSET_FRAMES);
        info->channels = record_int32(object, BUFFER_OFFSET_CHANNELS);
        info->format = FMT_FLOAT32;
        return 1;
    }
    if (h->kind != BUFFER_KIND_WAVESTORE || record_int32(object, WAVESTORE_OFFSET_VALID) == 0)
        return 0;
    info->samples = record_pointer(object, WAVESTORE_OFFSET_SAMPLES);
    info->frames = record_int32(object, WAVESTORE_OFFSET_FRAMES);
    info->channels = record_int32(object, WAVESTORE_OFFSET_CHANNELS);
    info->format = record_int32(object, WAVESTORE_OFFSET_FORMAT);
    return 1;
}

int32_t buffer_is_valid(buffer_handle *h) {
    buffer_info info;
    return buffer_get_info(h, &info);
}

/* The description is read just before the counter is raised. */
int32_t buffer_claim(buffer_handle *h, buffer_info *info) {
    if (!buffer_get_info(h, info))
        return 0;
    __atomic_add_fetch(record_inuse(h), 1, __ATOMIC_SEQ_CST);
    return 1;
}

void buffer_release(buffer_handle *h) {
    __atomic_sub_fetch(record_inuse(h), 1, __ATOMIC_SEQ_CST);
}

double buffer_stored_rate(buffer_handle *h) {
    if (h->kind == BUFFER_KIND_BUFFER) {
        float rate;
        memcpy(&rate, (const char *)h->object + BUFFER_OFFSET_SAMPLE_RATE, sizeof rate);
        return (double)rate;
    }
    if (h->kind != BUFFER_KIND_WAVESTORE)
        return 0.0;
    double rate;
    memcpy(&rate, (const char *)h->object + WAVESTORE_OFFSET_SAMPLE_RATE, sizeof rate);
    return rate;
}

void buffer_mark_changed(buffer_handle *h) {
    object_method(h->object, gensym("dirty"));
}

/* Both kinds are taken by this module (the write refuses a wavestore~ target). */
int32_t buffer_check_usable(const host_symbol *name, host_object *x) {
    (void)name;
    (void)x;
    return 0;
}
