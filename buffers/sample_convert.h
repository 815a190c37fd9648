/* Sample converters: one channel of interleaved sample memory in any supported format into
 * 32-bit floats. Integer samples pass through a raw word (the sample's sign bit at bit 31,
 * zeros below it), which one scale turns into -1..1. None allocates or posts anything. */
#ifndef CRESTSYNC_BUFFERS_SAMPLE_CONVERT_H
#define CRESTSYNC_BUFFERS_SAMPLE_CONVERT_H

#include <stdint.h>

/* 2^-31, exact in both widths: the double for the scalar step, the float for the vector
 * step. */
constexpr double INT_SAMPLE_SCALE = 1.0 / 2147483648.0;
constexpr float INT_SAMPLE_SCALE_FLOAT = 1.0f / 2147483648.0f;

/* For each converter: out[k] receives frame k of `channel` (counted from 0) of `frames`
 * frames of `channels` interleaved samples; out, aligned to 4 bytes, is not touched from
 * index `frames` on. The caller keeps `channel` below `channels`. */
void read_samples_float32(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                          float *out);
void read_samples_int16(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out);
void read_samples_int24(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out);
void read_samples_int32(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out);

/* The converter of `format`; a code with no converter writes nothing. */
void read_samples(int32_t format, int32_t channel, int32_t frames, const void *samples,
                  int32_t channels, float *out);

/* 1 when read_samples produces samples for `format`. */
int32_t sample_format_converts(int32_t format);

/* Pass 2 of the integer converters: each of the `frames` raw words held in `out` becomes
 * the nearest float to word x 2^-31, four at a time with SSE2 when simd_available is set,
 * bit-identical either way. It rounds as the control words say: the converters above set
 * rounding to nearest around it (float_mode.h), whatever modes their caller left set. */
void convert_raw_words(float *out, int32_t frames);

#endif
