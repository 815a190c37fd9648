/* The notifications the 64-bit host sends the owner of a buffer reference, passed on to the
 * references it holds. */
#ifndef CRESTSYNC_BUFFERS_MAX64_REFERENCE_NOTIFY_H
#define CRESTSYNC_BUFFERS_MAX64_REFERENCE_NOTIFY_H

#include "host/max_api.h"

/* Hands the notification to buffer_ref_notify of every reference `owner` holds now (at most
 * during one buffer operation; none between calls). Returns the last result, 0 when none is
 * held. Main thread. */
host_err buffer_forward_notify(host_object *owner, host_symbol *s, host_symbol *msg, void *sender,
                               void *data);

#endif
