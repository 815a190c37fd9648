/* Buffer references: name lookup, kind test, the records of buffer~ and wavestore~ read in
 * place at the byte offsets of host/buffer_records.h, and the in-use counter. Records
 * belong to other components: fields are read with memcpy (a wavestore~'s rate is not
 * 8-byte aligned) and nothing but the counter is ever changed. */
#include "buffers/buffer_refs.h"
#include "buffers/cpu_features.h"
#include "host/buffer_records.h"

#include <string.h>

host_symbol *sym_buffer = nullptr;
host_symbol *sym_wavestore = nullptr;
int32_t simd_available = 0;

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

static int32_t *record_inuse(host_object *object) {
    int offset =
        buffer_class_name(object) == sym_buffer ? BUFFER_OFFSET_INUSE : WAVESTORE_OFFSET_INUSE;
    return (int32_t *)((char *)object + offset);
}

void buffer_symbols_init(void) {
    sym_buffer = gensym("buffer~");
    sym_wavestore = gensym("wavestore~");
    simd_available = cpu_has_sse2(cpuid_native);
}

host_symbol *buffer_class_name(const host_object *object) {
    const char *table = (const char *)record_pointer(object, 0);
    const void *class_record = record_pointer(table - CLASS_RECORD_BACK_OFFSET, 0);
    return (host_symbol *)record_pointer(class_record, 0);
}

host_object *buffer_resolve(const host_symbol *name) {
    if (!name || !name->bound)
        return nullptr;
    host_symbol *kind = buffer_class_name(name->bound);
    if (kind != sym_wavestore && kind != sym_buffer)
        return nullptr;
    return name->bound;
}

int32_t buffer_get_info(const host_object *object, buffer_info *info) {
    if (!object)
        return 0;
    if (buffer_class_name(object) == sym_buffer) {
        if (record_int32(object, BUFFER_OFFSET_VALID) == 0)
            return 0;
        info->samples = record_pointer(object, BUFFER_OFFSET_SAMPLES);
        info->frames = record_int32(object, BUFFER_OFFSET_FRAMES);
        info->channels = record_int32(object, BUFFER_OFFSET_CHANNELS);
        info->format = FMT_FLOAT32;
        return 1;
    }
    if (record_int32(object, WAVESTORE_OFFSET_VALID) == 0)
        return 0;
    info->samples = record_pointer(object, WAVESTORE_OFFSET_SAMPLES);
    info->frames = record_int32(object, WAVESTORE_OFFSET_FRAMES);
    info->channels = record_int32(object, WAVESTORE_OFFSET_CHANNELS);
    info->format = record_int32(object, WAVESTORE_OFFSET_FORMAT);
    return 1;
}

void buffer_inuse_increment(host_object *object) {
    __atomic_add_fetch(record_inuse(object), 1, __ATOMIC_SEQ_CST);
}

void buffer_inuse_decrement(host_object *object) {
    __atomic_sub_fetch(record_inuse(object), 1, __ATOMIC_SEQ_CST);
}

int32_t buffer_get_length(const host_symbol *name) {
    buffer_info info;
    if (!buffer_get_info(buffer_resolve(name), &info))
        return 0;
    return info.frames;
}

double buffer_get_sample_rate(const host_symbol *name) {
    const host_object *object = buffer_resolve(name);
    if (!object)
        return 0.0;
    if (buffer_class_name(object) == sym_buffer) {
        float rate;
        memcpy(&rate, (const char *)object + BUFFER_OFFSET_SAMPLE_RATE, sizeof rate);
        return (double)rate;
    }
    double rate;
    memcpy(&rate, (const char *)object + WAVESTORE_OFFSET_SAMPLE_RATE, sizeof rate);
    return rate;
}

int32_t buffer_check(const host_symbol *name, host_object *x) {
    if (!name)
        return 0;
    host_object *object = buffer_resolve(name);
    if (!object) {
        object_error(x, "no buffer of name %s", name->name);
        return 1;
    }
    buffer_info info;
    if (!buffer_get_info(object, &info)) {
        object_error(x, "buffer %s is not valid", name->name);
        return 1;
    }
    return 0;
}
