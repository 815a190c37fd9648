/* Channel write: the only code that changes a buffer's contents. The description is read
 * (again after a resize) before the in-use counter is raised and not while it is held;
 * the counter is held from before the first store until after "dirty". */
#include "buffers/channel_write.h"
#include "buffers/buffer_refs.h"
#include "buffers/float_mode.h"

#include <stddef.h>

/* The product rounded to double and then to the nearest float, under float_mode_set_nearest.
 * On the x87 its 53-bit precision rounds the product once to a double's significand (a
 * 64-bit one would round it twice, to 64 bits and then to 53), and the store to float
 * rounds that, as SSE arithmetic rounds the double. Outside a double's exponent range the
 * float is zero or infinite either way. */
static inline float scaled_sample(double value, double gain) {
    return (float)(value * gain);
}

int32_t buffer_write_channel(const host_symbol *name, const double *values, int32_t count,
                             int32_t channel, int32_t resize, double sample_rate, double gain) {
    host_object *object = name ? name->bound : nullptr;
    if (!object || buffer_class_name(object) != sym_buffer)
        return WRITE_NO_BUFFER;
    buffer_info info;
    if (!buffer_get_info(object, &info))
        return WRITE_INVALID;

    host_atom argument, result;
    if (resize) {
        atom_setlong(&argument, count);
        object_method_typed(object, gensym("sizeinsamps"), 1, &argument, &result);
        /* The first description may no longer describe the resized memory. */
        if (!buffer_get_info(object, &info))
            return WRITE_INVALID;
    }
    /* With no channels there is nowhere to store a sample (and no modulo to take). */
    if (info.frames < count || count < 0 || info.channels <= 0)
        return WRITE_NO_ROOM;

    buffer_inuse_increment(object);
    int32_t written = channel % info.channels;
    if (written < 0)
        written += info.channels;
    const ptrdiff_t stride = info.channels;
    float *sample = (float *)info.samples + written;
    float_mode caller_mode;
    float_mode_set_nearest(&caller_mode);
    for (int32_t i = 0; i < count; ++i, sample += stride)
        *sample = scaled_sample(values[i], gain);
    float_mode_restore(&caller_mode);
    if (!resize)
        for (int32_t i = count; i < info.frames; ++i, sample += stride)
            *sample = 0.0f;

    if (sample_rate != 0.0) {
        atom_setfloat(&argument, sample_rate);
        object_method_typed(object, gensym("sr"), 1, &argument, &result);
    }
    object_method(object, gensym("dirty"));
    buffer_inuse_decrement(object);
    return WRITE_OK;
}
