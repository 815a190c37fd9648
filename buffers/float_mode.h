/* The floating-point modes under which the read's conversions and the write's products
 * give the same floats on every build: rounding to nearest (ties to even), no flush of tiny
 * values to zero and, on the x87, arithmetic rounded to a double's 53-bit significand. The
 * host may call with other modes set; the read and the write set these around their loops
 * and put the caller's control words back afterwards. Nothing is allocated or posted. */
#ifndef CRESTSYNC_BUFFERS_FLOAT_MODE_H
#define CRESTSYNC_BUFFERS_FLOAT_MODE_H

#include <stdint.h>

/* The caller's control words, where they were changed. */
typedef struct float_mode {
    uint32_t sse_word;   /* the SSE control and status word (MXCSR) */
    uint16_t x87_word;   /* the x87 control word */
    uint8_t sse_changed; /* 1 when sse_word is to be put back */
    uint8_t x87_changed; /* 1 when x87_word is to be put back */
} float_mode;

/* Sets the modes above in the control words that this build's arithmetic follows: the x87's
 * on 32-bit x86; the SSE unit's on x86-64 and, on 32-bit x86, when simd_available is set (the
 * SSE2 kernels). Only the rounding, precision and flush fields change; exception masks and
 * flags stay as they are. Keeps what it changed in *saved. */
void float_mode_set_nearest(float_mode *saved);

/* Puts back the control words that float_mode_set_nearest changed (exception flags raised
 * in between stay raised). */
void float_mode_restore(const float_mode *saved);

#endif
