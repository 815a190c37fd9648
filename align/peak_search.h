/* Peak search: the index of the first sample of largest magnitude. */
#ifndef CRESTSYNC_ALIGN_PEAK_SEARCH_H
#define CRESTSYNC_ALIGN_PEAK_SEARCH_H

#include <stdint.h>

/* The first index whose magnitude is strictly greater than every earlier one's (starting
 * from +0.0); 0 when `count` is 0 or negative or no magnitude exceeds zero. NaNs are never
 * chosen. One pass, no allocation. */
int32_t find_peak_index(const double *values, int32_t count);

#endif
