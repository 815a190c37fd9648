/* Channel write: a run of doubles, times a gain, into one channel of a named buffer~. */
#ifndef CRESTSYNC_BUFFERS_CHANNEL_WRITE_H
#define CRESTSYNC_BUFFERS_CHANNEL_WRITE_H

#include "host/max_api.h"

#include <stdint.h>

/* Results of buffer_write_channel. */
enum {
    WRITE_OK = 0,        /* written, "sr" (if any) and "dirty" sent */
    WRITE_NO_BUFFER = 1, /* null name, nothing bound, or not a buffer~ */
    WRITE_INVALID = 2,   /* not valid before, or after, the resize */
    WRITE_NO_ROOM = 3    /* fewer frames than `count`, or no channel to write */
};

/* Writes values[i] * gain (rounded once to float) into frame i of channel
 * `channel` mod channels, for i below `count`, on behalf of `owner`. With `resize` nonzero
 * the buffer is first sent "sizeinsamps count", before its samples are claimed; with `resize`
 * zero the rest of the channel is zeroed. Then "sr sample_rate" (unless the rate equals 0.0)
 * and "dirty", while the claim is held. Posts nothing; reports by its result. Main thread. */
int32_t buffer_write_channel(host_object *owner, const host_symbol *name, const double *values,
                             int32_t count, int32_t channel, int32_t resize, double sample_rate,
                             double gain);

#endif
