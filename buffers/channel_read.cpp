/* Channel read: opens the name, claims the samples, refuses what cannot be read whole and in
 * bounds, and converts while the claim is held. */
#include "buffers/channel_read.h"
#include "buffers/buffer_host.h"
#include "buffers/sample_convert.h"

int32_t buffer_read_channel(host_object *owner, const host_symbol *name, int32_t channel,
                            float *out, int32_t max_frames) {
    buffer_handle h;
    buffer_open(owner, name, &h);
    int32_t frames = 0;
    buffer_info info;
    if (buffer_claim(&h, &info)) {
        /* A format that yields no samples, or a channel outside the frame, would leave `out`
         * without the channel (or read past the sample memory): nothing is read. */
        if (info.frames <= max_frames && info.frames > 0 && sample_format_converts(info.format) &&
            channel >= 0 && channel < info.channels) {
            read_samples(info.format, channel, info.frames, info.samples, info.channels, out);
            frames = info.frames;
        }
        buffer_release(&h);
    }
    buffer_close(&h);
    return frames;
}
