/* The SSE2 vector step of the integer conversion. This file alone is compiled with the
 * SSE2 flags; everything else in the module runs on a plain i686. */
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
