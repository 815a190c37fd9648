/* The SSE control word (MXCSR) for the module's floating-point modes. This file is compiled
 * with the SSE2 flags; the 32-bit module calls it only when the processor has SSE2. */
#include "buffers/float_mode_sse2.h"

#include <xmmintrin.h>

/* Rounding control, bits 13-14 (00: to nearest); flush-to-zero, bit 15; denormals-are-zero,
 * bit 6. The exception flags, bits 0-5, record what the arithmetic raised. */
static const uint32_t SSE_ROUNDING_AND_FLUSH = 0xe040u;
static const uint32_t SSE_FLAGS = 0x003fu;

int32_t sse_control_set_nearest_sse2(uint32_t *saved) {
    const uint32_t word = _mm_getcsr();
    const uint32_t nearest = word & ~SSE_ROUNDING_AND_FLUSH;
    if (nearest == word)
        return 0;
    _mm_setcsr(nearest);
    *saved = word;
    return 1;
}

void sse_control_restore_sse2(uint32_t word) {
    _mm_setcsr((_mm_getcsr() & SSE_FLAGS) | (word & ~SSE_FLAGS));
}
