/* The SSE2 kernels of the integer conversion: the vector step and the 16-bit gather. This file
 * alone is compiled with the SSE2 flags; everything else in the module runs on a plain i686. */
#include "buffers/sample_convert_sse2.h"
#include "buffers/sample_convert.h"

#include <emmintrin.h>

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
