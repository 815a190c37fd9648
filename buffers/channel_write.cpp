/* Channel write: the only code that changes a buffer's contents. The buffer is checked, resized
 * while no claim is held, then described again by the claim (the resize may have moved its
 * memory); the claim is held from before the first store until after "dirty". */
#include "buffers/channel_write.h"
#include "buffers/buffer_host.h"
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

/* Stores the scaled values into one channel of claimed samples; with `zero_rest` the frames
 * behind them get zeros. */
static void store_channel(const buffer_info *info, int32_t channel, const double *values,
                          int32_t count, double gain, int32_t zero_rest) {
    int32_t written = channel % info->channels;
    if (written < 0)
        written += info->channels;
    const ptrdiff_t stride = info->channels;
    float *sample = (float *)info->samples + written;
    float_mode caller_mode;
    float_mode_set_nearest(&caller_mode);
    for (int32_t i = 0; i < count; ++i, sample += stride)
        *sample = scaled_sample(values[i], gain);
    float_mode_restore(&caller_mode);
    if (zero_rest)
        for (int32_t i = count; i < info->frames; ++i, sample += stride)
            *sample = 0.0f;
}

/* "sizeinsamps frames" and "sr rate" are typed messages on both hosts (a float reaches
 * another object of the 64-bit host only as a typed atom). */
static void send_resize(buffer_handle *h, int32_t frames) {
    host_atom argument, result;
    atom_setlong(&argument, frames);
    object_method_typed(h->object, gensym("sizeinsamps"), 1, &argument, &result);
}

static void send_rate(buffer_handle *h, double rate) {
    host_atom argument, result;
    atom_setfloat(&argument, rate);
    object_method_typed(h->object, gensym("sr"), 1, &argument, &result);
}

/* Resizes (when asked), claims and writes an open, valid buffer~. */
static int32_t write_claimed(buffer_handle *h, const double *values, int32_t count, int32_t channel,
                             int32_t resize, double sample_rate, double gain) {
    if (resize)
        send_resize(h, count);
    buffer_info info;
    if (!buffer_claim(h, &info))
        return WRITE_INVALID;
    /* With no channels there is nowhere to store a sample (and no modulo to take). */
    int32_t result = WRITE_NO_ROOM;
    if (info.frames >= count && count >= 0 && info.channels > 0) {
        store_channel(&info, channel, values, count, gain, !resize);
        if (sample_rate != 0.0)
            send_rate(h, sample_rate);
        buffer_mark_changed(h);
        result = WRITE_OK;
    }
    buffer_release(h);
    return result;
}

int32_t buffer_write_channel(host_object *owner, const host_symbol *name, const double *values,
                             int32_t count, int32_t channel, int32_t resize, double sample_rate,
                             double gain) {
    buffer_handle h;
    int32_t result;
    if (buffer_open(owner, name, &h) != BUFFER_KIND_BUFFER)
        result = WRITE_NO_BUFFER;
    else if (!buffer_is_valid(&h))
        result = WRITE_INVALID;
    else
        result = write_claimed(&h, values, count, channel, resize, sample_rate, gain);
    buffer_close(&h);
    return result;
}
