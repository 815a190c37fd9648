/* Peak search in one pass: with SSE2, blocks passed over by vector comparisons (see
 * peak_search_sse2.cpp); then groups of four, where a group with no magnitude above the
 * largest so far costs four comparisons, then the rest one at a time. Within a group the
 * samples are still judged in index order against the largest as each one leaves it, so
 * the result is that of the one-at-a-time scan for every input (ties, NaN, inf, -0). */
#include "align/peak_search.h"
#include "align/peak_search_sse2.h"
#include "buffers/buffer_refs.h"

#include <math.h>

int32_t find_peak_index(const double *values, int32_t count) {
    double largest = 0.0;
    int32_t index = 0;
    int32_t i = 0;
    if (simd_available && count > 0)
        i = find_peak_blocks_sse2(values, count, &largest, &index);
    for (; count - i >= 4; i += 4) {
        const double m0 = fabs(values[i]), m1 = fabs(values[i + 1]);
        const double m2 = fabs(values[i + 2]), m3 = fabs(values[i + 3]);
        if (!(m0 > largest || m1 > largest || m2 > largest || m3 > largest))
            continue;
        if (m0 > largest) {
            largest = m0;
            index = i;
        }
        if (m1 > largest) {
            largest = m1;
            index = i + 1;
        }
        if (m2 > largest) {
            largest = m2;
            index = i + 2;
        }
        if (m3 > largest) {
            largest = m3;
            index = i + 3;
        }
    }
    for (; i < count; ++i) {
        const double magnitude = fabs(values[i]);
        if (magnitude > largest) {
            largest = magnitude;
            index = i;
        }
    }
    return index;
}
