/* The SSE control word (MXCSR) for float_mode.cpp, compiled apart with the SSE2 flags and
 * called only where the processor has SSE2. */
#ifndef CRESTSYNC_BUFFERS_FLOAT_MODE_SSE2_H
#define CRESTSYNC_BUFFERS_FLOAT_MODE_SSE2_H

#include <stdint.h>

/* Rounding to nearest, with flush-to-zero and denormals-are-zero off, the other fields kept.
 * Returns 1 with the word it replaced in *saved, or 0 when the word already was so. */
int32_t sse_control_set_nearest_sse2(uint32_t *saved);

/* Puts the control fields of `word` back; the exception flags keep what was raised since. */
void sse_control_restore_sse2(uint32_t word);

#endif
