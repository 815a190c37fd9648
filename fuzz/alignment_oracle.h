/* The fuzzer's oracle for a job that banged: from the buffers as they were before the job,
 * an independent reckoning of what every target must now hold in its written channel (the
 * leading zeros, then its source's samples as floats) and, with resize on, its length. */
#ifndef CRESTSYNC_FUZZ_ALIGNMENT_ORACLE_H
#define CRESTSYNC_FUZZ_ALIGNMENT_ORACLE_H

#include "tests/reliability/job_check.h"

#include <stdint.h>
#include <string>
#include <vector>

struct job_settings {
    int32_t readchan, writechan, resize;
};

/* MESSAGE: the selector and its argument words, as sent. Empty when every target holds what
 * it must; otherwise the first target, index and values that differ. */
std::string check_aligned(const std::vector<std::string> &message, const job_settings &settings,
                          const std::vector<buffer_snapshot> &before);

#endif
