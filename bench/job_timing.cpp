/* The align job timed without a benchmark library, so that every build can run it, the Windows
 * ones under Wine: `bench_job_timing [REPETITIONS]` prints the fastest of REPETITIONS (default 5)
 * align jobs of 16 buffer~ of 1 Mi frames (bench/job_setup.h), in seconds;
 * `bench_job_timing REPETITIONS COUNT FRAMES` the fastest alignto job from COUNT int24
 * wavestore~ of FRAMES frames into buffer~ targets: the module's own part of aligning COUNT
 * sound files of FRAMES frames, their read channels. That job takes fresh blocks each time,
 * as it does in `crestsync-host align` (one job per process): the C library is kept from
 * handing a later repetition the pages an earlier one touched. */
#include "bench/job_setup.h"

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    const int repetitions = argc > 1 ? atoi(argv[1]) : 5;
    const bool alignto = argc > 3;
    if (alignto)
        set_alignto_shape(atoi(argv[2]), atoi(argv[3]));
#if defined(__GLIBC__)
    /* A fixed threshold: blocks above it are mapped afresh and unmapped when freed, never
       kept for the next job (glibc otherwise raises the threshold after the first free). */
    if (alignto)
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    start_session();
    std::vector<host_atom> atoms = job_names(alignto);
    double fastest = 1e300;
    for (int r = 0; r < repetitions; ++r) {
        alignto ? make_alignto_buffers() : make_align_buffers();
        const auto start = std::chrono::steady_clock::now();
        const int ended_well = run_job(alignto, atoms);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!ended_well) {
            fprintf(stderr, "bench_job_timing: the job did not end with a bang\n");
            return 1;
        }
        if (took.count() < fastest)
            fastest = took.count();
    }
    printf("%.9f\n", fastest);
    return 0;
}
