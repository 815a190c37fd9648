/* The align jobs the benchmarks time: one impulse response per buffer, each peaking elsewhere,
 * computed once and copied into fresh objects before each job. */
#include "bench/job_setup.h"
#include "driver/session.h"
#include "standin/standin.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// Prepares the buffers, message atoms and module session for a job, then judges the job by the
// lines it prints. Samples are computed on first use and cached, then copied into new objects,
// because an align job overwrites its own sources. Callers set any alignto shape first, start the
// session, make the buffers and run the job with matching names. The line sink and the job runner
// share the two counters.
int32_t bangs, other_lines;
int32_t alignto_count = BUFFERS, alignto_frames = FRAMES;

void count_line(const char *line, void *ctx) {
    (void)ctx;
    if (strcmp(line, "bang") == 0)
        ++bangs;
    else if (++other_lines == 1)
        fprintf(stderr, "unexpected line: %s\n", line);
}

/* One impulse response per buffer, each with its peak elsewhere so that every shift
 * differs. */
double sample_value(int32_t buffer, int32_t frame, int32_t frames) {
    // The peak falls in the first half: at 1 Mi frames buffer 0 peaks at 1000 and buffer 15 at
    // 119785. The 64-bit product keeps large buffer numbers from overflowing.
    const int32_t peak = (int32_t)((1000 + 7919 * (int64_t)buffer) % (frames / 2 + 1));
    // Every other sample stays within 0.9, so this is the sole largest magnitude; being negative,
    // it is found only by a search that ignores sign.
    if (frame == peak)
        return -0.99;
    // Quiet before the peak, then a decay from 1 that reaches about 0.018 half a buffer later.
    const double envelope = frame < peak ? 1e-3 : exp(-8.0 * (frame - peak) / frames);
    return envelope * 0.9 * sin(0.7 * frame + buffer);
}

std::string name_of(const char *prefix, int32_t i) {
    return prefix + std::to_string(i);
}

/* Source samples computed once, refilled into fresh objects before each timed job. */
const std::vector<std::vector<float>> &float_sources() {
    static std::vector<std::vector<float>> sources;
    if (sources.empty())
        for (int32_t b = 0; b < BUFFERS; ++b) {
            sources.emplace_back((size_t)FRAMES);
            for (int32_t k = 0; k < FRAMES; ++k)
                sources[b][(size_t)k] = (float)sample_value(b, k, FRAMES);
        }
    return sources;
}

const std::vector<std::vector<unsigned char>> &int24_sources() {
    // Filled once from the shape in force at the first call; a later change of shape would not
    // refill it.
    static std::vector<std::vector<unsigned char>> sources;
    if (sources.empty())
        for (int32_t b = 0; b < alignto_count; ++b) {
            sources.emplace_back((size_t)alignto_frames * 3);
            for (int32_t k = 0; k < alignto_frames; ++k) {
                // Scales to the 24-bit range: the peak of -0.99 becomes -8304721, stored low byte
                // first as AF 47 81.
                const int32_t v = (int32_t)lrint(sample_value(b, k, alignto_frames) * 8388607.0);
                for (int byte = 0; byte < 3; ++byte)
                    sources[b][(size_t)k * 3 + byte] = (unsigned char)(v >> (8 * byte));
            }
        }
    return sources;
}

} // namespace

void make_align_buffers() {
    for (int32_t b = 0; b < BUFFERS; ++b) {
        host_object *buffer = standin_buffer_new(name_of("ir", b).c_str(), FRAMES, 1, 48000.0f);
        memcpy(standin_samples(buffer), float_sources()[b].data(), (size_t)FRAMES * 4);
    }
}

void set_alignto_shape(int32_t count, int32_t frames) {
    alignto_count = count;
    alignto_frames = frames;
}

void make_alignto_buffers() {
    for (int32_t b = 0; b < alignto_count; ++b) {
        host_object *store =
            standin_wavestore_new(name_of("src", b).c_str(), 3, alignto_frames, 1, 48000.0);
        memcpy(standin_samples(store), int24_sources()[b].data(), (size_t)alignto_frames * 3);
        // The target starts at its source's length, but the job writes that length plus the shift,
        // so a target whose source does not peak last has to grow.
        standin_buffer_new(name_of("out", b).c_str(), alignto_frames, 1, 48000.0f);
    }
}

std::vector<host_atom> job_names(bool alignto) {
    std::vector<host_atom> atoms;
    // Targets come before sources, the order alignto expects, and equal indices pair out0 with
    // src0.
    for (const char *prefix :
         alignto ? std::vector<const char *>{"out", "src"} : std::vector<const char *>{"ir"})
        for (int32_t b = 0; b < (alignto ? alignto_count : BUFFERS); ++b) {
            host_atom atom;
            atom.type = HOST_ARG_SYM;
            atom.w.s = gensym(name_of(prefix, b).c_str());
            atoms.push_back(atom);
        }
    return atoms;
}

void start_session() {
    static bool started;
    if (started)
        return;
    char err[512];
    if (session_load_module(CRESTSYNC_MODULE_FILE, err, sizeof err) != 0 ||
        session_new_instance("crestsync~", 0, nullptr) != 0) {
        fprintf(stderr, "cannot load the module: %s\n", err);
        exit(1);
    }
    // Installed after loading, so lines printed while the module starts do not count against a
    // job.
    standin_set_line_sink(count_line, nullptr);
    started = true;
}

int run_job(bool alignto, std::vector<host_atom> &atoms) {
    const int32_t before = bangs;
    session_send(alignto ? "alignto" : "align", (int32_t)atoms.size(), atoms.data());
    // Reading the counters straight after the send relies on the deferred job having finished by
    // then. The count of other lines is never reset, so one stray line fails every later job too.
    return bangs == before + 1 && other_lines == 0;
}
