/* The SSE2 kernels of the integer conversion: the vector step and the one-channel
 * 16- and 24-bit gathers. This file
 * alone is compiled with the SSE2 flags; everything else in the module runs on a plain i686. */
#include "buffers/sample_convert_sse2.h"
#include "buffers/sample_convert.h"

#include <emmintrin.h>
#include <string.h>

void convert_raw_words_sse2(float *out, int32_t groups) {
    const __m128 scale = _mm_set1_ps(INT_SAMPLE_SCALE_FLOAT);
    for (int32_t g = 0; g < groups; ++g) {
        float *place = out + 4 * g;
        __m128i words = _mm_load_si128((const __m128i *)place);
        _mm_store_ps(place, _mm_mul_ps(_mm_cvtepi32_ps(words), scale));
    }
}

void gather_int16_sse2(const int16_t *samples, float *out, int32_t groups) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t g = 0; g < groups; ++g) {
        const __m128i eight = _mm_loadu_si128((const __m128i *)(samples + 8 * g));
        /* Each sample in the high half of a 32-bit lane: the sample shifted left by 16. */
        _mm_storeu_si128((__m128i *)(out + 8 * g), _mm_unpacklo_epi16(zero, eight));
        _mm_storeu_si128((__m128i *)(out + 8 * g + 4), _mm_unpackhi_epi16(zero, eight));
    }
}

void gather_int24_sse2(const unsigned char *samples, float *out, int32_t groups) {
    /* Lane k of the 12 bytes shifted up by k + 1 bytes holds sample k's bytes in its top
     * three bytes and the byte before them at the bottom, which the mask clears. */
    const __m128i lane0 = _mm_set_epi32(0, 0, 0, (int)0xffffff00u);
    const __m128i lane1 = _mm_slli_si128(lane0, 4), lane2 = _mm_slli_si128(lane0, 8);
    const __m128i lane3 = _mm_slli_si128(lane0, 12);
    for (int32_t g = 0; g < groups; ++g) {
        const unsigned char *four = samples + 12 * g;
        int32_t last;
        memcpy(&last, four + 8, sizeof last);
        /* Exactly the twelve bytes of the four samples. */
        const __m128i bytes =
            _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i *)four), _mm_cvtsi32_si128(last));
        const __m128i words =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_si128(bytes, 1), lane0),
                                      _mm_and_si128(_mm_slli_si128(bytes, 2), lane1)),
                         _mm_or_si128(_mm_and_si128(_mm_slli_si128(bytes, 3), lane2),
                                      _mm_and_si128(_mm_slli_si128(bytes, 4), lane3)));
        _mm_storeu_si128((__m128i *)(out + 4 * g), words);
    }
}
