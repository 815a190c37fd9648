/* Buffer references: the globals made at load, and the name-level queries over an open
 * buffer (buffer_host.h), each opened and closed within the call. */
#include "buffers/buffer_refs.h"
#include "buffers/buffer_host.h"
#include "buffers/cpu_features.h"

// Answers questions about a named buffer through a stack handle that is closed even when the open
// found nothing; buffer_symbols_init has to run first, since buffer_open tells the kinds apart by
// comparing symbol pointers.
host_symbol *sym_buffer = nullptr;
host_symbol *sym_wavestore = nullptr;
int32_t simd_available = 0;

void buffer_symbols_init(void) {
    sym_buffer = gensym("buffer~");
    sym_wavestore = gensym("wavestore~");
    simd_available = cpu_has_sse2(cpuid_native);
}

int32_t buffer_get_length(host_object *owner, const host_symbol *name) {
    buffer_handle h;
    buffer_open(owner, name, &h);
    buffer_info info;
    // info is filled only when the call gives 1, so its frames are not read otherwise.
    const int32_t frames = buffer_get_info(&h, &info) ? info.frames : 0;
    buffer_close(&h);
    return frames;
}

double buffer_get_sample_rate(host_object *owner, const host_symbol *name) {
    buffer_handle h;
    buffer_open(owner, name, &h);
    const double rate = buffer_stored_rate(&h);
    buffer_close(&h);
    return rate;
}

int32_t buffer_check(const host_symbol *name, host_object *x) {
    if (!name)
        return 0;
    buffer_handle h;
    int32_t failed = 1;
    // The kind is tested first: buffer_is_valid also gives 0 for BUFFER_KIND_NONE, which would
    // post the wrong message.
    if (buffer_open(x, name, &h) == BUFFER_KIND_NONE)
        object_error(x, "no buffer of name %s", name->name);
    else if (!buffer_is_valid(&h))
        object_error(x, "buffer %s is not valid", name->name);
    else
        failed = 0;
    buffer_close(&h);
    return failed;
}
