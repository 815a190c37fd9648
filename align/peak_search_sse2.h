/* The SSE2 kernel of the peak search, compiled apart with the SSE2 flags and called only
 * when simd_available is set. */
#ifndef CRESTSYNC_ALIGN_PEAK_SEARCH_SSE2_H
#define CRESTSYNC_ALIGN_PEAK_SEARCH_SSE2_H

#include <stdint.h>

/* Samples per block of the kernel. */
enum { PEAK_BLOCK_SSE2 = 32 };

/* Continues the one-pass scan of `values` over the whole blocks of PEAK_BLOCK_SSE2 samples
 * that fit in `count`: *largest and *index are the largest magnitude and its index so far,
 * and are updated as the scan would. Returns the number of samples taken, a multiple of
 * PEAK_BLOCK_SSE2. */
int32_t find_peak_blocks_sse2(const double *values, int32_t count, double *largest, int32_t *index);

#endif
