/* Channel read: resolves the name, takes the description, refuses what cannot be read
 * whole and in bounds, and converts under the in-use counter. */
#include "buffers/channel_read.h"
#include "buffers/buffer_refs.h"
#include "buffers/sample_convert.h"

int32_t buffer_read_channel(const host_symbol *name, int32_t channel, float *out,
                            int32_t max_frames) {
    host_object *object = buffer_resolve(name);
    if (!object)
        return 0;
    buffer_info info;
    if (!buffer_get_info(object, &info))
        return 0;
    if (info.frames > max_frames || info.frames <= 0)
        return 0;
    /* A format that yields no samples, or a channel outside the frame, would leave `out`
     * without the channel (or read past the sample memory): nothing is read. */
    if (!sample_format_converts(info.format) || channel < 0 || channel >= info.channels)
        return 0;
    buffer_inuse_increment(object);
    read_samples(info.format, channel, info.frames, info.samples, info.channels, out);
    buffer_inuse_decrement(object);
    return info.frames;
}
