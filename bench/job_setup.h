/* The align jobs the benchmarks time, through the driver's session: 16 buffer~ of 1 Mi frames
 * aligned in place, and alignto from 16 int24 wavestore~ of 1 Mi frames into buffer~ targets
 * (the 32-bit host's module only). The buffers are made afresh before each job. */
#ifndef CRESTSYNC_BENCH_JOB_SETUP_H
#define CRESTSYNC_BENCH_JOB_SETUP_H

#include "host/max_api.h"

#include <stdint.h>

#include <vector>

const int32_t BUFFERS = 16;
const int32_t FRAMES = 1024 * 1024;

/* Loads the module (once) and makes the instance; exits when it cannot. */
void start_session();

/* The buffers of one job, made afresh with their samples. */
void make_align_buffers();
void make_alignto_buffers();

/* The job's names: the 16 buffers, or the 16 targets then the 16 sources. */
std::vector<host_atom> job_names(bool alignto);

/* Runs one job; returns 1 when it ended with a bang and printed nothing else. */
int run_job(bool alignto, std::vector<host_atom> &atoms);

#endif
