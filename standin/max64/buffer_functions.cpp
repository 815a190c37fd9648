// The 64-bit host's buffer functions (MaxAudio.dll): references by name, made with
// buffer_ref_new and freed with object_free, claims of a buffer~'s samples counted in its
// in-use word, its counts and rate, the mark that it changed, and the notifications its
// references' owners receive. What the host would never allow is a fault: a claim released
// twice, a function given an object that is no buffer~, a reference still alive after a job,
// an owner that does not pass a notification on to its reference.
#include "host/max64/max_audio.h"
#include "standin/internal.h"

#include <algorithm>
#include <vector>

struct host_buffer_ref {
    host_object ob;
    host_object *owner;
    host_symbol *name;
    int forwarded; /* notifications passed on to buffer_ref_notify */
};

namespace {
typedef host_err (*notify_fn)(host_object *, host_symbol *, host_symbol *, void *, void *);

std::vector<host_buffer_ref *> &live_references() {
    static auto *list = new std::vector<host_buffer_ref *>;
    return *list;
}

void reference_free(host_object *x) {
    std::vector<host_buffer_ref *> &list = live_references();
    list.erase(std::remove(list.begin(), list.end(), (host_buffer_ref *)x), list.end());
}

host_class *reference_class() {
    static host_class *c = class_new("buffer_ref", nullptr, (host_method)reference_free,
                                     sizeof(host_buffer_ref), nullptr, HOST_ARG_NOTHING);
    return c;
}

/* The buffer~ a function was given, or null after a fault naming the function. */
host_object *buffer_argument(host_object *buffer, const char *function) {
    if (standin_kind(buffer) == STANDIN_BUFFER)
        return buffer;
    standin_fault("%s given an object that is not a buffer~", function);
    return nullptr;
}
} // namespace

extern "C" host_buffer_ref *buffer_ref_new(host_object *self, host_symbol *name) {
    require_main_thread("buffer_ref_new");
    host_buffer_ref *ref = (host_buffer_ref *)object_alloc(reference_class());
    if (!ref)
        return nullptr;
    ref->owner = self;
    ref->name = name;
    live_references().push_back(ref);
    return ref;
}

extern "C" host_object *buffer_ref_getobject(host_buffer_ref *ref) {
    host_object *bound = ref && ref->name ? ref->name->bound : nullptr;
    return standin_kind(bound) == STANDIN_BUFFER ? bound : nullptr;
}

extern "C" host_err buffer_ref_notify(host_buffer_ref *ref, host_symbol *s, host_symbol *msg,
                                      void *sender, void *data) {
    (void)s;
    (void)msg;
    (void)sender;
    (void)data;
    if (ref)
        ref->forwarded++;
    return 0;
}

extern "C" float *buffer_locksamples(host_object *buffer) {
    return buffer_argument(buffer, "buffer_locksamples") ? buffer_claim(buffer) : nullptr;
}

extern "C" void buffer_unlocksamples(host_object *buffer) {
    if (buffer_argument(buffer, "buffer_unlocksamples"))
        buffer_unclaim(buffer);
}

extern "C" host_atom_long buffer_getframecount(host_object *buffer) {
    return buffer_argument(buffer, "buffer_getframecount") ? standin_frames(buffer) : 0;
}

extern "C" host_atom_long buffer_getchannelcount(host_object *buffer) {
    return buffer_argument(buffer, "buffer_getchannelcount") ? standin_channels(buffer) : 0;
}

extern "C" double buffer_getsamplerate(host_object *buffer) {
    return buffer_argument(buffer, "buffer_getsamplerate") ? standin_rate(buffer) : 0.0;
}

/* The same as the message "dirty", which a trace shows. */
extern "C" host_err buffer_setdirty(host_object *buffer) {
    require_main_thread("buffer_setdirty");
    if (!buffer_argument(buffer, "buffer_setdirty"))
        return -2;
    standin_deliver(buffer, gensym("dirty"), 0, nullptr);
    return 0;
}

/* Every owner of a reference to BUFFER gets "buffer_modified" through its "notify" method,
 * which must pass it on to the reference. */
void references_notify_owners(host_object *buffer) {
    std::vector<host_buffer_ref *> refs = live_references(); /* owners may free theirs */
    for (host_buffer_ref *ref : refs) {
        if (!ref->name || ref->name->bound != buffer)
            continue;
        notify_fn notify =
            ref->owner ? (notify_fn)class_method(standin_class_of(ref->owner), gensym("notify"))
                       : nullptr;
        if (!notify) {
            standin_fault("%s changed while referenced by an object without a notify method",
                          ref->name->name);
            continue;
        }
        const int before = ref->forwarded;
        notify(ref->owner, ref->name, gensym("buffer_modified"), buffer, nullptr);
        const std::vector<host_buffer_ref *> &now = live_references();
        if (std::find(now.begin(), now.end(), ref) != now.end() && ref->forwarded == before)
            standin_fault("%s: the owner of a reference did not pass \"buffer_modified\" on to "
                          "buffer_ref_notify",
                          ref->name->name);
    }
}

void references_check_after_job(void) {
    const size_t left = live_references().size();
    if (left > 0)
        standin_fault("%lld buffer reference%s not freed by the end of a job", (long long)left,
                      left == 1 ? "" : "s");
}
