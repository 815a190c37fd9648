/* The SSE2 kernel of the peak search. This file is compiled with the SSE2 flags; the module
 * calls it only when the processor has SSE2. A block in which no magnitude is strictly
 * greater than the largest so far cannot change the result and is passed over after eight
 * vector comparisons; a block in which one is, is scanned one sample at a time in index
 * order. A NaN compares false in both, so it is never taken. */
#include "align/peak_search_sse2.h"

#include <emmintrin.h>
#include <math.h>

int32_t find_peak_blocks_sse2(const double *values, int32_t count, double *largest,
                              int32_t *index) {
    const __m128d sign = _mm_set1_pd(-0.0);
    double best = *largest;
    int32_t at = *index;
    int32_t i = 0;
    for (; count - i >= PEAK_BLOCK_SSE2; i += PEAK_BLOCK_SSE2) {
        const double *block = values + i;
        const __m128d limit = _mm_set1_pd(best);
        __m128d above0 = _mm_setzero_pd(), above1 = _mm_setzero_pd();
        for (int32_t k = 0; k < PEAK_BLOCK_SSE2; k += 4) {
            const __m128d m0 = _mm_andnot_pd(sign, _mm_loadu_pd(block + k));
            const __m128d m1 = _mm_andnot_pd(sign, _mm_loadu_pd(block + k + 2));
            above0 = _mm_or_pd(above0, _mm_cmpgt_pd(m0, limit));
            above1 = _mm_or_pd(above1, _mm_cmpgt_pd(m1, limit));
        }
        if (!_mm_movemask_pd(_mm_or_pd(above0, above1)))
            continue;
        for (int32_t k = 0; k < PEAK_BLOCK_SSE2; ++k) {
            const double magnitude = fabs(block[k]);
            if (magnitude > best) {
                best = magnitude;
                at = i + k;
            }
        }
    }
    *largest = best;
    *index = at;
    return i;
}
