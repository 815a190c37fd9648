/* The module's floating-point modes: the x87 control word by inline assembly (the module
 * links no C runtime, and a host's fesetround is not ours to call), the SSE control word
 * through float_mode_sse2.cpp, compiled like the other SSE2 kernels. Both are read first and
 * written only when they differ, so that the usual case costs two reads. */
#include "buffers/float_mode.h"
#include "buffers/buffer_refs.h"
#include "buffers/float_mode_sse2.h"

#if defined(__i386__)
/* Rounding control, bits 10-11 (00: to nearest), and precision control, bits 8-9 (10: a
 * 53-bit significand, so that a product is rounded once to double and not to 64 bits first). */
static const uint16_t X87_ROUNDING_AND_PRECISION = 0x0f00;
static const uint16_t X87_NEAREST_DOUBLE = 0x0200;
#endif

void float_mode_set_nearest(float_mode *saved) {
    saved->x87_changed = 0;
    saved->sse_changed = 0;
#if defined(__i386__)
    uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    const uint16_t nearest = (uint16_t)((word & ~X87_ROUNDING_AND_PRECISION) | X87_NEAREST_DOUBLE);
    if (nearest != word) {
        __asm__ __volatile__("fldcw %0" : : "m"(nearest) : "memory");
        saved->x87_word = word;
        saved->x87_changed = 1;
    }
#endif
#if defined(__SSE2_MATH__)
    const int32_t sse_arithmetic = 1; /* the scalar arithmetic is SSE's too */
#else
    const int32_t sse_arithmetic = simd_available;
#endif
    if (sse_arithmetic)
        saved->sse_changed = (uint8_t)sse_control_set_nearest_sse2(&saved->sse_word);
}

void float_mode_restore(const float_mode *saved) {
    if (saved->sse_changed)
        sse_control_restore_sse2(saved->sse_word);
#if defined(__i386__)
    if (saved->x87_changed)
        __asm__ __volatile__("fldcw %0" : : "m"(saved->x87_word) : "memory");
#endif
}
