// The host's buffer objects as the stand-in makes them: buffer~ (float samples, answers
// "sizeinsamps", "sr" and "dirty"), wavestore~ (read only, samples in one of four formats) and
// coll (a third class, for names bound to neither kind). Records are laid out from the
// stand-in's own offset table; sample memory is a heap allocation of its own.
#include "standin/buffer_layout.h"
#include "standin/internal.h"

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
/* The most samples one buffer holds: as many as a 32-bit frame count can give on a 64-bit
   host (16 GiB of 8-byte elements, whose sizes a size_t holds), 1 GiB of 4-byte elements on a
   32-bit one, whose address space could not hold more. */
const int64_t MAX_ELEMENTS = sizeof(size_t) >= 8 ? (int64_t)INT32_MAX : (int64_t)1 << 28;

struct standin_object {
    alignas(16) unsigned char record[STANDIN_RECORD_BYTES];
    int kind;
    host_symbol *name;
    int quirks;
    int traced;
    int32_t dirty_count;
    int32_t inuse_before_queue;
    size_t sample_bytes; /* size of the sample allocation, for checking the record */
    /* The samples' digest when their last claim was released during the current queue run;
     * they must be unchanged at the next claim and when the run ends. */
    uint64_t released_digest;
    int released;
};

host_class *buffer_class, *wavestore_class, *other_class;
/* Set while the deferred queue runs: only then are released claims held to their digest. */
int run_in_progress;
/* Every bound object; never destroyed, so that objects still bound at exit stay reachable. */
std::vector<standin_object *> &live_objects = *new std::vector<standin_object *>;

standin_object *ours(host_object *obj) {
    if (!obj || !class_kind(standin_class_of(obj)))
        return nullptr;
    return (standin_object *)obj;
}

int32_t get_i32(const standin_object *o, int at) {
    int32_t v;
    memcpy(&v, o->record + at, sizeof v);
    return v;
}
void set_i32(standin_object *o, int at, int32_t v) {
    memcpy(o->record + at, &v, sizeof v);
}
void *get_ptr(const standin_object *o, int at) {
    void *p;
    memcpy(&p, o->record + at, sizeof p);
    return p;
}
void set_ptr(standin_object *o, int at, void *p) {
    memcpy(o->record + at, &p, sizeof p);
}

/* A digest of the sample memory, a word at a time in four lanes (FNV-1a's steps on 64-bit
 * words): cheap enough to take at every release of a claim. */
uint64_t samples_digest(const standin_object *o) {
    const unsigned char *p = (const unsigned char *)get_ptr(o, BUF_AT_SAMPLES);
    const uint64_t PRIME = 1099511628211ull;
    uint64_t lane[4] = {14695981039346656037ull, 1, 2, 3};
    size_t i = 0;
    for (; i + 32 <= o->sample_bytes; i += 32)
        for (int k = 0; k < 4; k++) {
            uint64_t word;
            memcpy(&word, p + i + 8 * k, sizeof word);
            lane[k] = (lane[k] ^ word) * PRIME;
        }
    uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    for (; i < o->sample_bytes; i++)
        h = (h ^ p[i]) * PRIME;
    return h;
}

/* A fault when the samples changed since their last claim was released. */
void check_unclaimed(standin_object *o) {
    if (o->released && samples_digest(o) != o->released_digest)
        standin_fault("%s samples changed while not claimed", o->name->name);
    o->released = 0;
}

int at_of(const standin_object *o, int buffer_at, int store_at) {
    return o->kind == STANDIN_BUFFER ? buffer_at : store_at;
}

int32_t read_inuse(const standin_object *o) {
    int32_t *word = (int32_t *)(void *)(o->record + at_of(o, BUF_AT_INUSE, STORE_AT_INUSE));
    return __atomic_load_n(word, __ATOMIC_SEQ_CST);
}

int element_size(int32_t format) {
    switch (format) {
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4; /* float32, int32 and codes the stand-in does not know */
    }
}

const char *format_name(int32_t format, char *buf, size_t size) {
    static const char *const names[] = {"float32", nullptr, "int16", "int24", "int32"};
    if (format >= 0 && format <= 4 && names[format])
        return names[format];
    snprintf(buf, size, "%ld", (long)format);
    return buf;
}

/* Zeroed sample memory for frames x channels elements; null when it is too large. */
void *samples_new(int32_t frames, int32_t channels, int size, size_t *bytes) {
    if (frames < 0 || channels < 0 || (int64_t)frames * channels > MAX_ELEMENTS)
        return nullptr;
    *bytes = (size_t)frames * (size_t)channels * (size_t)size;
    return calloc(*bytes ? *bytes : 1, 1);
}

void object_release(standin_object *o) {
    if (o->name && o->name->bound == (host_object *)o)
        o->name->bound = nullptr;
    free(get_ptr(o, at_of(o, BUF_AT_SAMPLES, STORE_AT_SAMPLES)));
    live_objects.erase(std::remove(live_objects.begin(), live_objects.end(), o),
                       live_objects.end());
    delete o;
}

standin_object *object_bind(host_class *c, int kind, const char *name) {
    standin_unbind(name);
    standin_object *o = new standin_object;
    memset(o, 0, sizeof *o);
    class_attach(c, o->record);
    o->kind = kind;
    o->name = gensym(name);
    o->name->bound = (host_object *)o;
    live_objects.push_back(o);
    return o;
}

/* "sizeinsamps N": N frames of the same channel count, keeping the frames that fit. */
void buffer_sizeinsamps(host_object *x, host_symbol *s, host_long argc, host_atom *argv) {
    (void)s;
    standin_object *o = (standin_object *)x;
    double n;
    if (argc < 1 || !atom_number(&argv[0], &n)) {
        console_printf("error", x, "sizeinsamps needs a number");
        return;
    }
    if (o->quirks & STANDIN_QUIRK_IGNORE_RESIZE)
        return;
    int32_t inuse = read_inuse(o);
    if (inuse != 0)
        standin_fault("%s resized while inuse %ld", o->name->name, (long)inuse);
    int32_t frames = n <= 0 || isnan(n)  ? 0
                     : n >= MAX_ELEMENTS ? (int32_t)MAX_ELEMENTS
                                         : (int32_t)n;
    int32_t channels = get_i32(o, BUF_AT_CHANNELS);
    size_t bytes;
    float *fresh = (float *)samples_new(frames, channels, 4, &bytes);
    if (!fresh) {
        console_printf("error", x, "cannot hold %ld frames", (long)frames);
        return;
    }
    float *old = (float *)get_ptr(o, BUF_AT_SAMPLES);
    int32_t kept = std::min(frames, get_i32(o, BUF_AT_FRAMES));
    if (kept > 0 && channels > 0)
        memcpy(fresh, old, (size_t)kept * (size_t)channels * sizeof(float));
    free(old);
    set_ptr(o, BUF_AT_SAMPLES, fresh);
    set_i32(o, BUF_AT_FRAMES, frames);
    o->sample_bytes = bytes;
    o->released = 0;
    if (o->quirks & STANDIN_QUIRK_INVALID_AFTER_RESIZE)
        set_i32(o, BUF_AT_VALID, 0);
    references_notify_owners(x);
}

/* "sr R": the rate becomes R as a 32-bit float. */
void buffer_sr(host_object *x, host_symbol *s, host_long argc, host_atom *argv) {
    (void)s;
    double rate;
    if (argc < 1 || !atom_number(&argv[0], &rate)) {
        console_printf("error", x, "sr needs a number");
        return;
    }
    float stored = (float)rate;
    memcpy(((standin_object *)x)->record + BUF_AT_RATE, &stored, sizeof stored);
}

/* "dirty": the contents changed. */
void buffer_dirty(host_object *x, host_symbol *s, host_long argc, host_atom *argv) {
    (void)s;
    (void)argc;
    (void)argv;
    ((standin_object *)x)->dirty_count++;
    references_notify_owners(x);
}

/* One channel's samples as printed: floats, or the stored integers. */
void print_channel(const standin_object *o, int32_t format, int32_t frames, int32_t channels,
                   const unsigned char *samples, int32_t k) {
    std::string line = std::string(o->name->name) + "[" + std::to_string(k) + "]:";
    int size = element_size(format);
    for (int32_t i = 0; i < frames; i++) {
        const unsigned char *e =
            samples + ((size_t)i * (size_t)channels + (size_t)k) * (size_t)size;
        char number[40];
        if (format == 0) {
            float f;
            memcpy(&f, e, sizeof f);
            standin_format_number(number, sizeof number, f);
        } else if (format == 2) {
            int16_t v;
            memcpy(&v, e, sizeof v);
            snprintf(number, sizeof number, "%d", (int)v);
        } else if (format == 3) {
            int32_t v =
                (int32_t)((uint32_t)e[0] << 8 | (uint32_t)e[1] << 16 | (uint32_t)e[2] << 24) >> 8;
            snprintf(number, sizeof number, "%ld", (long)v);
        } else {
            int32_t v;
            memcpy(&v, e, sizeof v);
            snprintf(number, sizeof number, "%ld", (long)v);
        }
        line += " ";
        line += number;
    }
    standin_line("%s", line.c_str());
}
} // namespace

void buffers_register_classes(void) {
    if (buffer_class)
        return;
    buffer_class =
        class_new("buffer~", nullptr, nullptr, STANDIN_RECORD_BYTES, nullptr, HOST_ARG_NOTHING);
    class_addmethod(buffer_class, (host_method)buffer_sizeinsamps, "sizeinsamps", HOST_ARG_GIMME,
                    HOST_ARG_NOTHING);
    class_addmethod(buffer_class, (host_method)buffer_sr, "sr", HOST_ARG_GIMME, HOST_ARG_NOTHING);
    class_addmethod(buffer_class, (host_method)buffer_dirty, "dirty", HOST_ARG_GIMME,
                    HOST_ARG_NOTHING);
    class_set_kind(buffer_class, STANDIN_BUFFER);
    wavestore_class =
        class_new("wavestore~", nullptr, nullptr, STANDIN_RECORD_BYTES, nullptr, HOST_ARG_NOTHING);
    class_set_kind(wavestore_class, STANDIN_WAVESTORE);
    other_class =
        class_new("coll", nullptr, nullptr, STANDIN_RECORD_BYTES, nullptr, HOST_ARG_NOTHING);
    class_set_kind(other_class, STANDIN_OTHER);
}

extern "C" host_object *standin_buffer_new(const char *name, int32_t frames, int32_t channels,
                                           float rate) {
    size_t bytes;
    void *samples = samples_new(frames, channels, 4, &bytes);
    if (!samples)
        return nullptr;
    standin_object *o = object_bind(buffer_class, STANDIN_BUFFER, name);
    set_i32(o, BUF_AT_VALID, 1);
    set_ptr(o, BUF_AT_SAMPLES, samples);
    set_i32(o, BUF_AT_FRAMES, frames);
    set_i32(o, BUF_AT_CHANNELS, channels);
    memcpy(o->record + BUF_AT_RATE, &rate, sizeof rate);
    o->sample_bytes = bytes;
    return (host_object *)o;
}

extern "C" host_object *standin_wavestore_new(const char *name, int32_t format, int32_t frames,
                                              int32_t channels, double rate) {
    size_t bytes;
    void *samples = samples_new(frames, channels, element_size(format), &bytes);
    if (!samples)
        return nullptr;
    standin_object *o = object_bind(wavestore_class, STANDIN_WAVESTORE, name);
    set_ptr(o, STORE_AT_SAMPLES, samples);
    memcpy(o->record + STORE_AT_RATE, &rate, sizeof rate);
    set_i32(o, STORE_AT_FRAMES, frames);
    set_i32(o, STORE_AT_CHANNELS, channels);
    set_i32(o, STORE_AT_FORMAT, format);
    set_i32(o, STORE_AT_VALID, 1);
    o->sample_bytes = bytes;
    return (host_object *)o;
}

extern "C" host_object *standin_other_new(const char *name) {
    return (host_object *)object_bind(other_class, STANDIN_OTHER, name);
}

extern "C" host_object *standin_bound(const char *name) {
    return gensym(name)->bound;
}

extern "C" void standin_unbind(const char *name) {
    host_symbol *s = gensym(name);
    standin_object *o = ours(s->bound);
    s->bound = nullptr;
    if (o)
        object_release(o);
}

extern "C" int standin_kind(host_object *obj) {
    standin_object *o = ours(obj);
    return o ? o->kind : STANDIN_NOT_OURS;
}

extern "C" void *standin_samples(host_object *obj) {
    standin_object *o = ours(obj);
    if (!o || o->kind == STANDIN_OTHER)
        return nullptr;
    return get_ptr(o, at_of(o, BUF_AT_SAMPLES, STORE_AT_SAMPLES));
}

extern "C" int32_t standin_frames(host_object *obj) {
    standin_object *o = ours(obj);
    return o && o->kind != STANDIN_OTHER ? get_i32(o, at_of(o, BUF_AT_FRAMES, STORE_AT_FRAMES)) : 0;
}

extern "C" int32_t standin_channels(host_object *obj) {
    standin_object *o = ours(obj);
    return o && o->kind != STANDIN_OTHER ? get_i32(o, at_of(o, BUF_AT_CHANNELS, STORE_AT_CHANNELS))
                                         : 0;
}

extern "C" int32_t standin_format(host_object *obj) {
    standin_object *o = ours(obj);
    return o && o->kind == STANDIN_WAVESTORE ? get_i32(o, STORE_AT_FORMAT) : 0;
}

extern "C" double standin_rate(host_object *obj) {
    standin_object *o = ours(obj);
    if (!o || o->kind == STANDIN_OTHER)
        return 0.0;
    if (o->kind == STANDIN_BUFFER) {
        float rate;
        memcpy(&rate, o->record + BUF_AT_RATE, sizeof rate);
        return rate;
    }
    double rate;
    memcpy(&rate, o->record + STORE_AT_RATE, sizeof rate);
    return rate;
}

extern "C" int32_t standin_valid(host_object *obj) {
    standin_object *o = ours(obj);
    return o && o->kind != STANDIN_OTHER ? get_i32(o, at_of(o, BUF_AT_VALID, STORE_AT_VALID)) : 0;
}

extern "C" int32_t standin_inuse(host_object *obj) {
    standin_object *o = ours(obj);
    return o && o->kind != STANDIN_OTHER ? read_inuse(o) : 0;
}

extern "C" void standin_set_valid(host_object *obj, int32_t valid) {
    standin_object *o = ours(obj);
    if (o && o->kind != STANDIN_OTHER)
        set_i32(o, at_of(o, BUF_AT_VALID, STORE_AT_VALID), valid);
}

extern "C" int32_t standin_dirty_count(host_object *obj) {
    standin_object *o = ours(obj);
    return o ? o->dirty_count : 0;
}

extern "C" void standin_set_quirk(host_object *obj, int quirk) {
    standin_object *o = ours(obj);
    if (o)
        o->quirks |= quirk;
}

extern "C" void standin_set_trace(host_object *obj, int on) {
    standin_object *o = ours(obj);
    if (o)
        o->traced = on;
}

extern "C" int standin_check_sample(host_object *obj, int32_t channel, int32_t frame,
                                    double value) {
    standin_object *o = ours(obj);
    if (!o || o->kind == STANDIN_OTHER)
        return 3;
    int32_t frames = standin_frames(obj), channels = standin_channels(obj);
    int32_t format = standin_format(obj);
    if (channel < 0 || channel >= channels || frame < 0 || frame >= frames)
        return 1;
    static const double limits[] = {0, 0, 32767, 8388607, 2147483647};
    double limit = format >= 0 && format <= 4 && limits[format] ? limits[format] : 2147483647;
    if (format != 0 && (!(value == floor(value)) || value > limit || value < -limit - 1))
        return 2;
    return 0;
}

extern "C" int standin_set_sample(host_object *obj, int32_t channel, int32_t frame, double value) {
    int fits = standin_check_sample(obj, channel, frame, value);
    if (fits)
        return fits;
    int32_t channels = standin_channels(obj), format = standin_format(obj);
    unsigned char *e =
        (unsigned char *)standin_samples(obj) +
        ((size_t)frame * (size_t)channels + (size_t)channel) * (size_t)element_size(format);
    if (format == 0) {
        float f = (float)value;
        memcpy(e, &f, sizeof f);
    } else if (format == 2) {
        int16_t v = (int16_t)value;
        memcpy(e, &v, sizeof v);
    } else if (format == 3) {
        uint32_t v = (uint32_t)(int32_t)value;
        e[0] = (unsigned char)v;
        e[1] = (unsigned char)(v >> 8);
        e[2] = (unsigned char)(v >> 16);
    } else {
        int32_t v = (int32_t)value;
        memcpy(e, &v, sizeof v);
    }
    return 0;
}

extern "C" void standin_print_object(host_object *obj) {
    standin_object *o = ours(obj);
    if (!o)
        return;
    if (o->kind == STANDIN_OTHER) {
        standin_line("%s: coll", o->name->name);
        return;
    }
    int32_t frames = standin_frames(obj), channels = standin_channels(obj);
    int32_t format = standin_format(obj);
    char rate[40], code[16];
    standin_format_number(rate, sizeof rate, standin_rate(obj));
    if (o->kind == STANDIN_BUFFER)
        standin_line("%s: buffer~ frames=%ld channels=%ld rate=%s valid=%ld", o->name->name,
                     (long)frames, (long)channels, rate, (long)standin_valid(obj));
    else
        standin_line("%s: wavestore~ format=%s frames=%ld channels=%ld rate=%s valid=%ld",
                     o->name->name, format_name(format, code, sizeof code), (long)frames,
                     (long)channels, rate, (long)standin_valid(obj));
    if (frames < 0 || channels < 0 ||
        (uint64_t)frames * (uint64_t)channels * (uint64_t)element_size(format) > o->sample_bytes) {
        standin_fault("%s: the record describes more samples than its memory holds", o->name->name);
        return;
    }
    for (int32_t k = 0; k < channels; k++)
        print_channel(o, format, frames, channels, (const unsigned char *)standin_samples(obj), k);
}

void object_trace_message(host_object *obj, host_symbol *selector, int32_t argc,
                          const host_atom *argv) {
    standin_object *o = ours(obj);
    if (!o || !o->traced)
        return;
    std::string line = std::string(o->name->name) + " <- " + selector->name;
    for (int32_t i = 0; i < argc; i++) {
        char text[64];
        line += " ";
        line += standin_format_atom(text, sizeof text, &argv[i]);
    }
    standin_line("%s (inuse %ld)", line.c_str(), (long)standin_inuse(obj));
}

void buffers_begin_run(void) {
    run_in_progress = 1;
    for (standin_object *o : live_objects) {
        o->inuse_before_queue = standin_inuse((host_object *)o);
        o->released = 0; /* the driver may change samples between runs */
    }
}

void buffers_end_run(int jobs_ran) {
    run_in_progress = 0;
    for (standin_object *o : live_objects) {
        int32_t inuse = standin_inuse((host_object *)o);
        if (jobs_ran && inuse != o->inuse_before_queue)
            standin_fault("%s inuse %ld after the deferred queue ran", o->name->name, (long)inuse);
        if (jobs_ran && inuse == 0)
            check_unclaimed(o);
        o->released = 0;
    }
}

float *buffer_claim(host_object *obj) {
    standin_object *o = ours(obj);
    if (!o || o->kind != STANDIN_BUFFER || get_i32(o, BUF_AT_VALID) == 0)
        return nullptr;
    if ((o->quirks & STANDIN_QUIRK_EMPTY_CLAIM_FAILS) && get_i32(o, BUF_AT_FRAMES) == 0)
        return nullptr;
    int32_t *word = (int32_t *)(void *)(o->record + BUF_AT_INUSE);
    if (__atomic_fetch_add(word, 1, __ATOMIC_SEQ_CST) == 0)
        check_unclaimed(o);
    return (float *)get_ptr(o, BUF_AT_SAMPLES);
}

void buffer_unclaim(host_object *obj) {
    standin_object *o = ours(obj);
    if (!o || o->kind != STANDIN_BUFFER)
        return;
    int32_t *word = (int32_t *)(void *)(o->record + BUF_AT_INUSE);
    int32_t held = __atomic_load_n(word, __ATOMIC_SEQ_CST);
    if (held <= 0) {
        standin_fault("%s released without a claim", o->name->name);
        return;
    }
    if (__atomic_sub_fetch(word, 1, __ATOMIC_SEQ_CST) == 0 && run_in_progress) {
        o->released_digest = samples_digest(o);
        o->released = 1;
    }
}
