/* The align jobs the benchmarks time, through the driver's session: 16 buffer~ of 1 Mi frames
 * aligned in place, and alignto from 16 int24 wavestore~ of 1 Mi frames into buffer~ targets
 * (the 32-bit host's module only), or from any other count and length of int24 wavestore~ (the
 * read channels of a set of sound files). The buffers are made afresh before each job. */
#ifndef CRESTSYNC_BENCH_JOB_SETUP_H
#define CRESTSYNC_BENCH_JOB_SETUP_H

#include "host/max_api.h"

#include <stdint.h>

#include <vector>

const int32_t BUFFERS = 16;
const int32_t FRAMES = 1024 * 1024;

/* The alignto job's shape: COUNT int24 sources of FRAMES frames each (default BUFFERS and
   FRAMES). Set before the first job. */
void set_alignto_shape(int32_t count, int32_t frames);

/* Loads the module (once) and makes the instance; exits when it cannot. */
void start_session();

/* The buffers of one job, made afresh with their samples. */
void make_align_buffers();
void make_alignto_buffers();

/* The job's names: the 16 buffers, or the targets then the sources. */
std::vector<host_atom> job_names(bool alignto);

/* Runs one job; returns 1 when it ended with a bang and printed nothing else. */
int run_job(bool alignto, std::vector<host_atom> &atoms);

#endif
