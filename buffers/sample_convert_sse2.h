/* The SSE2 kernels of the integer conversion, compiled apart with the SSE2 flags and
 * called only when simd_available is set. */
#ifndef CRESTSYNC_BUFFERS_SAMPLE_CONVERT_SSE2_H
#define CRESTSYNC_BUFFERS_SAMPLE_CONVERT_SSE2_H

#include <stdint.h>

/* `groups` groups of four raw words at `out` (16-byte aligned) become floats in place:
 * one aligned load, a conversion rounding to nearest, a multiplication by 2^-31 and one
 * aligned store per group. */
void convert_raw_words_sse2(float *out, int32_t groups);

/* Pass 1 for one channel of 16-bit samples: `groups` groups of eight contiguous samples
 * become their raw words (sample << 16) in out, which needs no alignment. */
void gather_int16_sse2(const int16_t *samples, float *out, int32_t groups);

/* The same for packed 24-bit samples: `groups` groups of four (twelve bytes, and no byte
 * beyond them is read) become their raw words (sample << 8). */
void gather_int24_sse2(const unsigned char *samples, float *out, int32_t groups);

#endif
