/* The buffer functions of the 64-bit host (MaxAudio.dll of Max 8 and 9) that crestsync~
 * calls: a buffer~ is found through a reference by name, and its samples are reached only
 * between a claim (buffer_locksamples) and its release. Main thread.
 *
 * What the host's material leaves open, and how the module reads it:
 * - whether a claim tests validity: a failed claim means not valid, except on a buffer of no
 *   frames, which may have nothing to claim and counts as valid and empty;
 * - "sizeinsamps" (frames or samples, while claimed, the old address): sent only while no
 *   claim is held; the counts and the address are taken afresh from the next claim, and fewer
 *   frames than asked is "not enough room";
 * - "sr": sent as a typed float atom while the claim is held, as the 32-bit module sends it
 *   while the in-use counter is raised;
 * - the reference's owner: the crestsync~ instance, whose "notify" passes notifications on;
 * - a wavestore~ (its record): recognised by the class name of the object bound to the name,
 *   and neither read nor written;
 * - counts beyond 32 bits: the buffer is taken as not valid. */
#ifndef CRESTSYNC_HOST_MAX64_MAX_AUDIO_H
#define CRESTSYNC_HOST_MAX64_MAX_AUDIO_H

#include "host/max_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct host_buffer_ref host_buffer_ref; /* opaque: the host's reference by name */

/* A reference to the buffer~ named, owned by `self`, whose "notify" method must pass the
 * host's notifications on (buffer_ref_notify) while it holds one. Released with object_free. */
host_buffer_ref *buffer_ref_new(host_object *self, host_symbol *name);
/* The buffer~ the reference names, or null when there is none. */
host_object *buffer_ref_getobject(host_buffer_ref *ref);
host_err buffer_ref_notify(host_buffer_ref *ref, host_symbol *s, host_symbol *msg, void *sender,
                           void *data);

/* Claims the buffer's samples: the first of frames x channels interleaved 32-bit floats, or
 * null when the claim fails (nothing is then held). Each claim is paired with a release. */
float *buffer_locksamples(host_object *buffer);
void buffer_unlocksamples(host_object *buffer);

host_atom_long buffer_getframecount(host_object *buffer);
host_atom_long buffer_getchannelcount(host_object *buffer);
double buffer_getsamplerate(host_object *buffer);
/* Marks the buffer's contents changed. */
host_err buffer_setdirty(host_object *buffer);

#ifdef __cplusplus
}
#endif

#endif
