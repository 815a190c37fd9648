/* What every align job must leave behind, whatever its input: snapshots of the buffer objects
 * bound to a set of names, taken before a job and compared after it, and the judgement of the
 * lines a job printed (one ending, a bang exactly when no error was posted, nothing altered on
 * the endings that promise it). Shared by the reliability tests and the fuzzer. */
#ifndef CRESTSYNC_TESTS_RELIABILITY_JOB_CHECK_H
#define CRESTSYNC_TESTS_RELIABILITY_JOB_CHECK_H

#include <stdint.h>
#include <string>
#include <vector>

/* One object bound to a name: its kind, record fields and every byte of its sample memory. */
struct buffer_snapshot {
    std::string name;
    int kind; /* STANDIN_NOT_OURS (nothing bound), STANDIN_BUFFER, ... */
    int32_t frames, channels, format, valid;
    uint64_t rate_bits;
    int32_t dirty_count;
    std::vector<unsigned char> samples;
};

std::vector<buffer_snapshot> snapshot_buffers(const std::vector<std::string> &names);

/* Empty when every object is as in BEFORE; otherwise the first difference (name, field, and
 * for samples the first differing byte). */
std::string compare_buffers(const std::vector<buffer_snapshot> &before);

/* Empty when no bound buffer has its in-use counter raised; otherwise the first one. */
std::string check_inuse_zero(const std::vector<std::string> &names);

/* What a job's error text says about its ending. */
enum error_kind {
    ERROR_KEEPS_ALL,      /* refused list, memory, length check, read failure: nothing altered */
    ERROR_WRITE_FAILURE,  /* one target not written; the others may be */
    ERROR_UNKNOWN_MESSAGE /* not a message of the object */
};
/* TEXT is the part after "error: crestsync~: ". BEFORE tells a refusal by the list check
 * (the buffer was missing or invalid before the job) from a write failure with the same
 * wording (a wavestore~ target, a target made invalid by its resize). */
error_kind classify_error(const std::string &text, const std::vector<buffer_snapshot> &before);

/* The lines printed while JOBS jobs ran, judged. With one job: a bang exactly when no error
 * was posted, one error on an ending that keeps everything, and then BEFORE unchanged. With
 * several: at most one bang per job and at least one ending line per job. Any number of jobs:
 * no fault line, every error and warning a known message. Empty when all holds. */
std::string check_job_lines(const std::vector<std::string> &lines, int jobs,
                            const std::vector<buffer_snapshot> &before);

#endif
