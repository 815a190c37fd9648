/* Channel read: one channel of a named buffer~ or wavestore~ into 32-bit floats. */
#ifndef CRESTSYNC_BUFFERS_CHANNEL_READ_H
#define CRESTSYNC_BUFFERS_CHANNEL_READ_H

#include "host/max_api.h"

#include <stdint.h>

/* Reads channel `channel` (from 0) of the buffer named into out[0 .. frames-1] under a claim
 * of its samples, on behalf of `owner`, and returns its frame count. Returns 0, with `out`
 * untouched and no claim left, when the name leads to no valid buffer that this module reads,
 * when the buffer has no frames or more than `max_frames`, when its format converts nothing,
 * and when `channel` is not one of its channels. Posts nothing. Main thread. */
int32_t buffer_read_channel(host_object *owner, const host_symbol *name, int32_t channel,
                            float *out, int32_t max_frames);

#endif
