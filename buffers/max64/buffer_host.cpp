/* The buffer access of the module for the 64-bit host, through its buffer functions
 * (MaxAudio.dll): a name is opened as a reference owned by the instance and closed with
 * object_free before the operation returns; a buffer~ is told by the reference and by its
 * class name, its samples are reached only between buffer_locksamples and
 * buffer_unlocksamples, and its validity is whether a claim succeeds. A wavestore~'s record is
 * not known on this host: it is recognised by the class name of the object bound to the name,
 * passes the check, and is neither described nor read. */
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

/* The host's counts, taken while claimed; 0 when they do not fit the module's 32 bits. */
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

/* A wavestore~ counts as valid: this host gives no way to ask, and it is refused as a source
 * by buffer_check_readable and as a target by the write. */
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

int32_t buffer_claim(buffer_handle *h, buffer_info *info) {
    if (h->kind != BUFFER_KIND_BUFFER)
        return 0;
    float *samples = buffer_locksamples(h->object);
    if (!samples)
        return 0;
    buffer_info described;
    if (!describe_claimed(h->object, samples, &described)) {
        buffer_unlocksamples(h->object);
        return 0;
    }
    *info = described;
    return 1;
}

void buffer_release(buffer_handle *h) {
    buffer_unlocksamples(h->object);
}

double buffer_stored_rate(buffer_handle *h) {
    return h->kind == BUFFER_KIND_BUFFER ? buffer_getsamplerate(h->object) : 0.0;
}

void buffer_mark_changed(buffer_handle *h) {
    buffer_setdirty(h->object);
}

/* A wavestore~'s length cannot be read here. As a source it is refused by
 * buffer_check_readable; as a target it is taken as long enough, so that the write refuses it
 * by name as it does on the 32-bit host, instead of calling it short. */
int32_t buffer_get_length(host_object *owner, const host_symbol *name) {
    buffer_handle h;
    buffer_info info;
    int32_t frames = 0;
    if (buffer_open(owner, name, &h) == BUFFER_KIND_WAVESTORE)
        frames = INT32_MAX;
    else if (buffer_get_info(&h, &info))
        frames = info.frames;
    buffer_close(&h);
    return frames;
}

int32_t buffer_check_readable(const host_symbol *name, host_object *x) {
    buffer_handle h;
    const int32_t unreadable = buffer_open(x, name, &h) == BUFFER_KIND_WAVESTORE;
    if (unreadable)
        object_error(x,
                     "cannot read wavestore~ %s: this 64-bit module reads buffer~ objects only "
                     "(no buffers altered)",
                     name->name);
    buffer_close(&h);
    return unreadable;
}

host_err buffer_forward_notify(host_object *owner, host_symbol *s, host_symbol *msg, void *sender,
                               void *data) {
    host_err result = 0;
    for (int i = 0; i < held_count; i++)
        if (held[i].owner == owner)
            result = buffer_ref_notify(held[i].ref, s, msg, sender, data);
    return result;
}
