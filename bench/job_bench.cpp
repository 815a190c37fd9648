/* The whole job in the loaded module, through the driver's session (bench/job_setup.h): align
 * of 16 buffer~ of 1 Mi frames and alignto from 16 int24 wavestore~ of 1 Mi frames into
 * buffer~ targets, each beside memcpy of the sources' sample bytes and the first touch of the
 * job's two blocks. `bench_job --memory align|alignto` instead runs one job and prints the host
 * allocator's peak beside the two blocks the job should take. */
#include "bench/job_setup.h"
#include "standin/standin.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

void job_run(benchmark::State &state, bool alignto) {
    start_session();
    std::vector<host_atom> atoms = job_names(alignto);
    for (auto _ : state) {
        state.PauseTiming();
        alignto ? make_alignto_buffers() : make_align_buffers();
        state.ResumeTiming();
        if (!run_job(alignto, atoms))
            state.SkipWithError("the job did not end with a bang");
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
    std::vector<host_atom> atoms = job_names(alignto);
    const int64_t before = standin_alloc_outstanding_bytes();
    if (standin_alloc_peak_bytes() != before) {
        fprintf(stderr, "the host allocator peaked before the job\n");
        return 1;
    }
    const int ended_well = run_job(alignto, atoms);
    const int64_t expected = (int64_t)BUFFERS * FRAMES * 8 + (int64_t)FRAMES * 16;
    printf("peak_extra_bytes %lld expected_bytes %lld outstanding_after %lld\n",
           (long long)(standin_alloc_peak_bytes() - before), (long long)expected,
           (long long)(standin_alloc_outstanding_bytes() - before));
    return ended_well ? 0 : 1;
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
