/* The align job timed without a benchmark library, so that every build can run it, the Windows
 * ones under Wine: `bench_job_timing [REPETITIONS]` prints the fastest of REPETITIONS (default 5)
 * align jobs of 16 buffer~ of 1 Mi frames (bench/job_setup.h), in seconds. */
#include "bench/job_setup.h"

#include <chrono>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    const int repetitions = argc > 1 ? atoi(argv[1]) : 5;
    start_session();
    std::vector<host_atom> atoms = job_names(false);
    double fastest = 1e300;
    for (int r = 0; r < repetitions; ++r) {
        make_align_buffers();
        const auto start = std::chrono::steady_clock::now();
        const int ended_well = run_job(false, atoms);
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
