/* The buffer access of the module for the 64-bit host, through its buffer functions
 * (MaxAudio.dll): a name is opened as a reference owned by the instance and closed with
 * object_free before the operation returns; a buffer~ is told by the reference and by its
 * class name, its samples are reached only between buffer_locksamples and
 * buffer_unlocksamples, and its validity is whether a claim succeeds. A wavestore~'s record is
 * not known on this host: it is recognised by the class name of the object bound to the name
 * and refused by buffer_check_usable; it is neither described, read nor written. */
#include "buffers/buffer_host.h"
#include "buffers/max64/reference_notify.h"
#include "host/max64/max_audio.h"

namespace {
/* The references held now, for the owner's "notify": one per open operation. */
enum { MAX_HELD = 8 };
struct held_reference {
    host_object *owner;
    host_buffer_ref *ref;
};
held_reference held[MAX_HELD];
int held_count;

/* The host's counts, taken while claimed (or for a buffer of no frames); 0 when they do not
 * fit the module's 32 bits. */
int32_t describe_claimed(host_object *buffer, float *samples, buffer_info *info) {
    const host_atom_long frames = buffer_getframecount(buffer);
    const host_atom_long channels = buffer_getchannelcount(buffer);
    if (frames < 0 || frames > INT32_MAX || channels < 0 || channels > INT32_MAX)
        return 0;
    info->samples = samples;
    info->frames = (int32_t)frames;
    info->channels = (int32_t)channels;
    info->format = FMT_FLOAT32;
    return 1;
}
} // namespace

int32_t buffer_open(host_object *owner, const host_symbol *name, buffer_handle *h) {
    h->object = nullptr;
    h->reference = nullptr;
    h->kind = BUFFER_KIND_NONE;
    h->locked = 0;
    if (!name)
        return h->kind;
    host_buffer_ref *ref = buffer_ref_new(owner, (host_symbol *)name);
    h->reference = ref;
    if (ref && held_count < MAX_HELD)
        held[held_count++] = held_reference{owner, ref};
    host_object *buffer = ref ? buffer_ref_getobject(ref) : nullptr;
    if (buffer && object_classname(buffer) == sym_buffer) {
        h->object = buffer;
        h->kind = BUFFER_KIND_BUFFER;
    } else if (name->bound && object_classname(name->bound) == sym_wavestore) {
        h->object = name->bound;
        h->kind = BUFFER_KIND_WAVESTORE;
    }
    return h->kind;
}

void buffer_close(buffer_handle *h) {
    for (int i = held_count; i-- > 0;)
        if (held[i].ref == h->reference) {
            held[i] = held[--held_count];
            break;
        }
    if (h->reference)
        object_free(h->reference);
    h->reference = nullptr;
    h->object = nullptr;
}

/* A wavestore~ counts as valid: this host gives no way to ask, and buffer_check_usable
 * refuses it next. */
int32_t buffer_is_valid(buffer_handle *h) {
    if (h->kind == BUFFER_KIND_WAVESTORE)
        return 1;
    buffer_info info;
    return buffer_get_info(h, &info);
}

int32_t buffer_get_info(buffer_handle *h, buffer_info *info) {
    if (!buffer_claim(h, info))
        return 0;
    buffer_release(h);
    return 1;
}

/* A lock that fails on a buffer of no frames may mean only that there are no samples to
 * claim: the buffer counts as valid and empty, with nothing held. */
int32_t buffer_claim(buffer_handle *h, buffer_info *info) {
    if (h->kind != BUFFER_KIND_BUFFER)
        return 0;
    float *samples = buffer_locksamples(h->object);
    if (!samples && buffer_getframecount(h->object) != 0)
        return 0;
    buffer_info described;
    if (!describe_claimed(h->object, samples, &described)) {
        if (samples)
            buffer_unlocksamples(h->object);
        return 0;
    }
    h->locked = samples != nullptr;
    *info = described;
    return 1;
}

void buffer_release(buffer_handle *h) {
    if (h->locked)
        buffer_unlocksamples(h->object);
    h->locked = 0;
}

double buffer_stored_rate(buffer_handle *h) {
    return h->kind == BUFFER_KIND_BUFFER ? buffer_getsamplerate(h->object) : 0.0;
}

void buffer_mark_changed(buffer_handle *h) {
    buffer_setdirty(h->object);
}

int32_t buffer_check_usable(const host_symbol *name, host_object *x) {
    buffer_handle h;
    const int32_t unusable = buffer_open(x, name, &h) == BUFFER_KIND_WAVESTORE;
    if (unusable)
        object_error(x,
                     "cannot use wavestore~ %s: this 64-bit module reads and writes buffer~ "
                     "objects only (no buffers altered)",
                     name->name);
    buffer_close(&h);
    return unusable;
}

host_err buffer_forward_notify(host_object *owner, host_symbol *s, host_symbol *msg, void *sender,
                               void *data) {
    host_err result = 0;
    for (int i = 0; i < held_count; i++)
        if (held[i].owner == owner)
            result = buffer_ref_notify(held[i].ref, s, msg, sender, data);
    return result;
}
