/* The align job. Every source is read (and checked whole) before any target is written;
 * with resize off every target's length is checked before the first write. The job takes
 * exactly two blocks from the host's malloc, a sample block of all sources as doubles and
 * a work block that serves as read scratch and as each target's staging area, and frees
 * both on every ending. Attributes are read when the step that uses them runs. */
#include "align/align_job.h"
#include "align/buffer_list.h"
#include "align/peak_search.h"
#include "buffers/buffer_refs.h"
#include "buffers/channel_read.h"
#include "buffers/channel_write.h"
#include "buffers/float_mode.h"
#include "external/crestsync.h"
#include "host/max_crt.h"

#include <math.h>
#include <string.h>

/* Block sizes in bytes must fit in 32 bits, as on the 32-bit host. */
static const uint32_t MAX_BLOCK_BYTES = 0xffffffffu;

/* Samples widened and searched per block, while the block is still in the cache. */
static const int32_t WIDEN_BLOCK = 2048;

/* Widens `length` floats into doubles and returns their peak index. Each block's own peak
 * replaces the peak so far only when its magnitude is strictly greater, which is the
 * one-pass scan's result (a block whose magnitudes are all zero or NaN reports its first
 * index, whose magnitude is then never greater). */
static int32_t widen_and_find_peak(const float *from, double *to, int32_t length) {
    double largest = 0.0;
    int32_t peak = 0;
    for (int32_t start = 0; start < length; start += WIDEN_BLOCK) {
        const int32_t block = length - start < WIDEN_BLOCK ? length - start : WIDEN_BLOCK;
        for (int32_t k = start; k < start + block; ++k)
            to[k] = (double)from[k];
        const int32_t index = start + find_peak_index(to + start, block);
        if (fabs(to[index]) > largest) {
            largest = fabs(to[index]);
            peak = index;
        }
    }
    return peak;
}

/* Reads channel readchan - 1 of every source through the work block into the sample
 * block and finds its peak. Returns 0, after posting the source's name, when one is not
 * read whole. */
static int read_sources(crestsync_object *x, int32_t count, host_symbol *const *sources,
                        const int32_t *lengths, double *samples, double *work, double **source_data,
                        int32_t *peaks) {
    float *scratch = (float *)work;
    double *next = samples;
    /* Widened and compared with tiny values kept, whatever the caller's modes: an SSE unit
     * that flushes them would widen them to zero. */
    float_mode caller_mode;
    float_mode_set_nearest(&caller_mode);
    int read_all = 1;
    for (int32_t i = 0; i < count && read_all; ++i) {
        source_data[i] = next;
        if (buffer_read_channel(&x->header.ob, sources[i], x->readchan - 1, scratch, lengths[i]) !=
            lengths[i]) {
            object_error(&x->header.ob, "could not read buffer %s (no buffers altered)",
                         sources[i]->name);
            read_all = 0;
        } else {
            peaks[i] = widen_and_find_peak(scratch, next, lengths[i]);
            next += lengths[i];
        }
    }
    float_mode_restore(&caller_mode);
    return read_all;
}

/* With resize off: 1 when every target holds its written length, else 0 after naming the
 * first one that does not. */
static int targets_long_enough(crestsync_object *x, int32_t count, host_symbol *const *targets,
                               const int32_t *lengths, const int32_t *peaks, int32_t max_peak) {
    for (int32_t i = 0; i < count; ++i) {
        if (buffer_get_length(&x->header.ob, targets[i]) < lengths[i] + max_peak - peaks[i]) {
            object_error(&x->header.ob,
                         "buffer %s is not long enough to complete write (no buffers altered)",
                         targets[i]->name);
            return 0;
        }
    }
    return 1;
}

static void report_write(crestsync_object *x, int32_t result, const host_symbol *target) {
    static const char *const messages[] = {
        nullptr, "no buffer of name %s", "buffer %s is not valid", "not enough room in buffer %s"};
    if (result > WRITE_OK && result <= WRITE_NO_ROOM)
        object_error(&x->header.ob, messages[result], target->name);
}

/* Writes every target, each shifted so that its peak lands on max_peak. Returns 1 when
 * every write succeeded; a failed write is reported and the others still go ahead. */
static int write_targets(crestsync_object *x, int32_t count, host_symbol *const *targets,
                         const int32_t *lengths, const int32_t *peaks, int32_t max_peak,
                         double *const *source_data, double sample_rate, double *work) {
    int write_failed = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t shift = max_peak - peaks[i];
        for (int32_t k = 0; k < shift; ++k)
            work[k] = 0.0;
        memcpy(work + shift, source_data[i], (size_t)lengths[i] * sizeof(double));
        const int32_t result =
            buffer_write_channel(&x->header.ob, targets[i], work, lengths[i] + shift,
                                 x->writechan - 1, x->resize, sample_rate, 1.0);
        if (result != WRITE_OK) {
            report_write(x, result, targets[i]);
            write_failed = 1;
        }
    }
    return !write_failed;
}

void crestsync_align_deferred(host_object *object, host_symbol *selector, host_defer_count argc,
                              host_atom *argv) {
    crestsync_object *x = (crestsync_object *)object;
    host_symbol *targets[MAX_BUFFERS];
    host_symbol *sources[MAX_BUFFERS];
    int32_t lengths[MAX_BUFFERS];
    int32_t peaks[MAX_BUFFERS];
    double *source_data[MAX_BUFFERS];
    int32_t total_length = 0, max_length = 0;
    double sample_rate = 0.0;

    const int32_t is_align = selector == gensym("align");
    const int32_t count = parse_buffer_list(object, argc, argv, is_align, sources, targets, lengths,
                                            &total_length, &max_length, &sample_rate);
    if (count == 0)
        return;

    /* Sizes past 32 bits are refused like a failed allocation. */
    double *samples = nullptr, *work = nullptr;
    if ((uint32_t)total_length <= MAX_BLOCK_BYTES / sizeof(double) &&
        (uint32_t)max_length <= MAX_BLOCK_BYTES / (2 * sizeof(double))) {
        samples = (double *)malloc((size_t)total_length * sizeof(double));
        work = (double *)malloc((size_t)max_length * 2 * sizeof(double));
    }

    int success = 0;
    if (!samples || !work) {
        object_error(object, "could not allocate temporary memory for internal storage");
    } else if (read_sources(x, count, sources, lengths, samples, work, source_data, peaks)) {
        int32_t max_peak = 0;
        for (int32_t i = 0; i < count; ++i)
            if (peaks[i] > max_peak)
                max_peak = peaks[i];
        if (x->resize != 0 || targets_long_enough(x, count, targets, lengths, peaks, max_peak))
            success = write_targets(x, count, targets, lengths, peaks, max_peak, source_data,
                                    sample_rate, work);
    }
    free(samples);
    free(work);
    if (success)
        outlet_bang(x->bang_outlet);
}
