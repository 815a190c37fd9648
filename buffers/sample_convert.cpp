/* Sample converters: the float copy, the gather of 16-, 24- and 32-bit integer samples into
 * raw words held in the output array itself, and their in-place conversion to floats
 * (scalar step here, vector steps in sample_convert_sse2.cpp). */
#include "buffers/sample_convert.h"
#include "buffers/buffer_refs.h"
#include "buffers/float_mode.h"
#include "buffers/sample_convert_sse2.h"

#include <stddef.h>
#include <string.h>

/* The scalar step. The word converts exactly to double and the product by 2^-31 is exact
 * as well (also in the x87's wider registers), so the store to float is the one rounding,
 * to nearest even under float_mode_set_nearest: the same bits as the vector step on every
 * build. */
static inline void convert_raw_word(float *place) {
    int32_t raw;
    memcpy(&raw, place, sizeof raw);
    *place = (float)((double)raw * INT_SAMPLE_SCALE);
}

static inline void store_raw_word(float *place, uint32_t raw) {
    memcpy(place, &raw, sizeof raw);
}

void convert_raw_words(float *out, int32_t frames) {
    int32_t k = 0;
    if (simd_available && ((uintptr_t)out & 3u) == 0) {
        int32_t head = (int32_t)(((16u - ((uintptr_t)out & 15u)) & 15u) / 4u);
        if (head > frames)
            head = frames;
        for (; k < head; ++k)
            convert_raw_word(out + k);
        int32_t groups = (frames - k) / 4;
        convert_raw_words_sse2(out + k, groups);
        k += 4 * groups;
    }
    for (; k < frames; ++k)
        convert_raw_word(out + k);
}

/* Copies the 4-byte elements of one channel as bits: float samples arrive unchanged (NaN
 * payloads included), 32-bit integers are already their raw words. */
static void gather_words(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                         float *out) {
    const char *element = (const char *)samples + (ptrdiff_t)channel * 4;
    const ptrdiff_t stride = (ptrdiff_t)channels * 4;
    if (stride == 4) { /* one channel: the elements are contiguous */
        if (frames > 0)
            memcpy(out, element, (size_t)frames * 4);
        return;
    }
    for (int32_t k = 0; k < frames; ++k, element += stride)
        memcpy(out + k, element, 4);
}

void read_samples_float32(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                          float *out) {
    gather_words(channel, frames, samples, channels, out);
}

/* Pass 1 of each integer format: raw words of frames first .. first + count - 1 into the
 * same elements of out. */
typedef void (*raw_word_gather)(int32_t channel, int32_t first, int32_t count, const void *samples,
                                int32_t channels, float *out);

static void gather_int16(int32_t channel, int32_t first, int32_t count, const void *samples,
                         int32_t channels, float *out) {
    const char *element = (const char *)samples + ((ptrdiff_t)first * channels + channel) * 2;
    int32_t k = first;
    if (channels == 1 && simd_available) {
        const int32_t groups = count / 8;
        gather_int16_sse2((const int16_t *)(const void *)element, out + k, groups);
        k += 8 * groups;
        element += 16 * (ptrdiff_t)groups;
    }
    const ptrdiff_t stride = (ptrdiff_t)channels * 2;
    for (; k < first + count; ++k, element += stride) {
        int16_t sample;
        memcpy(&sample, element, sizeof sample);
        store_raw_word(out + k, (uint32_t)(int32_t)sample << 16);
    }
}

static inline uint32_t load_word(const unsigned char *bytes) {
    uint32_t word;
    memcpy(&word, bytes, sizeof word);
    return word; /* little-endian, as the sample memory */
}

static void gather_int24(int32_t channel, int32_t first, int32_t count, const void *samples,
                         int32_t channels, float *out) {
    const unsigned char *element =
        (const unsigned char *)samples + ((ptrdiff_t)first * channels + channel) * 3;
    int32_t k = first;
    if (channels == 1 && simd_available) {
        const int32_t groups = count / 4;
        gather_int24_sse2(element, out + k, groups);
        k += 4 * groups;
        element += 12 * (ptrdiff_t)groups;
    } else if (channels == 1) {
        /* Four packed samples are exactly three words: b0..b3, b4..b7, b8..b11. */
        for (; first + count - k >= 4; k += 4, element += 12) {
            const uint32_t a = load_word(element), b = load_word(element + 4);
            const uint32_t c = load_word(element + 8);
            store_raw_word(out + k, a << 8);
            store_raw_word(out + k + 1, (a >> 16 & 0xff00u) | b << 16);
            store_raw_word(out + k + 2, (b >> 8 & 0xffff00u) | c << 24);
            store_raw_word(out + k + 3, c & 0xffffff00u);
        }
    }
    const ptrdiff_t stride = (ptrdiff_t)channels * 3;
    for (; k < first + count; ++k, element += stride)
        store_raw_word(out + k, (uint32_t)element[0] << 8 | (uint32_t)element[1] << 16 |
                                    (uint32_t)element[2] << 24);
}

static void gather_int32(int32_t channel, int32_t first, int32_t count, const void *samples,
                         int32_t channels, float *out) {
    gather_words(channel, count, (const char *)samples + (ptrdiff_t)first * channels * 4, channels,
                 out + first);
}

/* Frames gathered and then converted a block at a time, so that pass 2 finds the raw words
 * still in the cache. Blocks after the first start on a 16-byte boundary of out, so the
 * steps taken are those of one pass 2 over the whole array. The whole read runs under
 * rounding to nearest, whatever modes the caller left set. */
static const int32_t CONVERT_BLOCK = 1024;

static void gather_and_convert(raw_word_gather gather, int32_t channel, int32_t frames,
                               const void *samples, int32_t channels, float *out) {
    float_mode caller_mode;
    float_mode_set_nearest(&caller_mode);
    int32_t end = (int32_t)(((16u - ((uintptr_t)out & 15u)) & 15u) / 4u) + CONVERT_BLOCK;
    for (int32_t first = 0; first < frames; first = end, end += CONVERT_BLOCK) {
        const int32_t count = (end < frames ? end : frames) - first;
        gather(channel, first, count, samples, channels, out);
        convert_raw_words(out + first, count);
    }
    float_mode_restore(&caller_mode);
}

void read_samples_int16(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out) {
    gather_and_convert(gather_int16, channel, frames, samples, channels, out);
}

void read_samples_int24(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out) {
    gather_and_convert(gather_int24, channel, frames, samples, channels, out);
}

void read_samples_int32(int32_t channel, int32_t frames, const void *samples, int32_t channels,
                        float *out) {
    gather_and_convert(gather_int32, channel, frames, samples, channels, out);
}

int32_t sample_format_converts(int32_t format) {
    return format == FMT_FLOAT32 || format == FMT_INT16 || format == FMT_INT24 ||
           format == FMT_INT32;
}

void read_samples(int32_t format, int32_t channel, int32_t frames, const void *samples,
                  int32_t channels, float *out) {
    switch (format) {
    case FMT_FLOAT32:
        read_samples_float32(channel, frames, samples, channels, out);
        break;
    case FMT_INT16:
        read_samples_int16(channel, frames, samples, channels, out);
        break;
    case FMT_INT24:
        read_samples_int24(channel, frames, samples, channels, out);
        break;
    case FMT_INT32:
        read_samples_int32(channel, frames, samples, channels, out);
        break;
    default:
        break;
    }
}
