/* The whole job in the loaded module, through the driver's session: align of 16 buffer~ of
 * 1 Mi frames and alignto from 16 int24 wavestore~ of 1 Mi frames into buffer~ targets, each
 * beside memcpy of the sources' sample bytes and the first touch of the job's two blocks.
 * `bench_job --memory align|alignto` instead runs one job and prints the host allocator's peak
 * beside the two blocks the job should take. */
#include "driver/session.h"
#include "standin/standin.h"

#include <benchmark/benchmark.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace {

const int32_t BUFFERS = 16;
const int32_t FRAMES = 1024 * 1024;

int32_t bangs, other_lines;

void count_line(const char *line, void *ctx) {
    (void)ctx;
    if (strcmp(line, "bang") == 0)
        ++bangs;
    else if (++other_lines == 1)
        fprintf(stderr, "unexpected line: %s\n", line);
}

/* One impulse response per buffer, each with its peak elsewhere so that every shift
 * differs. */
double sample_value(int32_t buffer, int32_t frame) {
    const int32_t peak = 1000 + 7919 * buffer;
    if (frame == peak)
        return -0.99;
    const double envelope = frame < peak ? 1e-3 : exp(-8.0 * (frame - peak) / FRAMES);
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
                sources[b][(size_t)k] = (float)sample_value(b, k);
        }
    return sources;
}

const std::vector<std::vector<unsigned char>> &int24_sources() {
    static std::vector<std::vector<unsigned char>> sources;
    if (sources.empty())
        for (int32_t b = 0; b < BUFFERS; ++b) {
            sources.emplace_back((size_t)FRAMES * 3);
            for (int32_t k = 0; k < FRAMES; ++k) {
                const int32_t v = (int32_t)lrint(sample_value(b, k) * 8388607.0);
                for (int byte = 0; byte < 3; ++byte)
                    sources[b][(size_t)k * 3 + byte] = (unsigned char)(v >> (8 * byte));
            }
        }
    return sources;
}

void make_align_buffers() {
    for (int32_t b = 0; b < BUFFERS; ++b) {
        host_object *buffer = standin_buffer_new(name_of("ir", b).c_str(), FRAMES, 1, 48000.0f);
        memcpy(standin_samples(buffer), float_sources()[b].data(), (size_t)FRAMES * 4);
    }
}

void make_alignto_buffers() {
    for (int32_t b = 0; b < BUFFERS; ++b) {
        host_object *store =
            standin_wavestore_new(name_of("src", b).c_str(), 3, FRAMES, 1, 48000.0);
        memcpy(standin_samples(store), int24_sources()[b].data(), (size_t)FRAMES * 3);
        standin_buffer_new(name_of("out", b).c_str(), FRAMES, 1, 48000.0f);
    }
}

std::vector<host_atom> names(bool alignto) {
    std::vector<host_atom> atoms;
    for (const char *prefix :
         alignto ? std::vector<const char *>{"out", "src"} : std::vector<const char *>{"ir"})
        for (int32_t b = 0; b < BUFFERS; ++b) {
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
    standin_set_line_sink(count_line, nullptr);
    started = true;
}

/* Runs one job; every job must end with a bang and nothing else. */
void run_job(benchmark::State *state, bool alignto, std::vector<host_atom> &atoms) {
    const int32_t before = bangs;
    session_send(alignto ? "alignto" : "align", (int32_t)atoms.size(), atoms.data());
    if (bangs != before + 1 || other_lines != 0) {
        if (state)
            state->SkipWithError("the job did not end with a bang");
        else
            fprintf(stderr, "the job did not end with a bang\n");
    }
}

void job_run(benchmark::State &state, bool alignto) {
    start_session();
    std::vector<host_atom> atoms = names(alignto);
    for (auto _ : state) {
        state.PauseTiming();
        alignto ? make_alignto_buffers() : make_align_buffers();
        state.ResumeTiming();
        run_job(&state, alignto, atoms);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)BUFFERS * FRAMES * (alignto ? 3 : 4));
}

/* memcpy of every source's sample bytes into memory of the same size. */
void memcpy_run(benchmark::State &state, int32_t element_bytes) {
    const size_t bytes = (size_t)FRAMES * (size_t)element_bytes;
    std::vector<std::vector<unsigned char>> from, to;
    for (int32_t b = 0; b < BUFFERS; ++b) {
        from.emplace_back(bytes, (unsigned char)b);
        to.emplace_back(bytes, 0);
    }
    for (auto _ : state) {
        for (int32_t b = 0; b < BUFFERS; ++b)
            memcpy(to[b].data(), from[b].data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)BUFFERS * (int64_t)bytes);
}

/* The floor of the job's memory traffic on this machine: the two blocks it takes from the
 * host's malloc, each written once and freed (fresh pages are faulted in and zeroed by the
 * system on first touch). */
void first_touch_run(benchmark::State &state) {
    const size_t sample_bytes = (size_t)BUFFERS * FRAMES * 8, work_bytes = (size_t)FRAMES * 16;
    for (auto _ : state) {
        void *samples = standin_host_malloc(sample_bytes);
        void *work = standin_host_malloc(work_bytes);
        memset(samples, 0, sample_bytes);
        memset(work, 0, work_bytes);
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
        standin_host_free(samples);
        standin_host_free(work);
    }
}

/* One job in a fresh process: the allocator's peak above what was outstanding before. */
int report_memory(bool alignto) {
    start_session();
    alignto ? make_alignto_buffers() : make_align_buffers();
    std::vector<host_atom> atoms = names(alignto);
    const int64_t before = standin_alloc_outstanding_bytes();
    if (standin_alloc_peak_bytes() != before) {
        fprintf(stderr, "the host allocator peaked before the job\n");
        return 1;
    }
    run_job(nullptr, alignto, atoms);
    const int64_t expected = (int64_t)BUFFERS * FRAMES * 8 + (int64_t)FRAMES * 16;
    printf("peak_extra_bytes %lld expected_bytes %lld outstanding_after %lld\n",
           (long long)(standin_alloc_peak_bytes() - before), (long long)expected,
           (long long)(standin_alloc_outstanding_bytes() - before));
    return bangs == 1 && other_lines == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "--memory") == 0)
        return report_memory(strcmp(argv[2], "alignto") == 0);
    benchmark::RegisterBenchmark("job/align/16x1Mi", job_run, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("job/memcpy_align_sources/16x1Mi", memcpy_run, 4)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("job/blocks_first_touch/16x1Mi", first_touch_run)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("job/alignto_int24/16x1Mi", job_run, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("job/memcpy_alignto_sources/16x1Mi", memcpy_run, 3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
