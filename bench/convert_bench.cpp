/* The integer converters, scalar and SSE2, at 64 Ki and 4 Mi frames of 1 and 4 channels,
 * beside memcpy of the same output bytes; and short reads, where the fixed cost of a read
 * (its rounding mode set and put back) shows, also with the caller's mode toward zero. */
#include "buffers/buffer_refs.h"
#include "buffers/sample_convert.h"

#include <benchmark/benchmark.h>
#include <fenv.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times three integer converters against a plain memcpy under the benchmark library. Static
// initialization registers each combination of format, size, channel count and code path under its
// own name, bound to a run function with its arguments. A conversion run builds its data, sets the
// global SIMD switch and the rounding mode, loops, then restores the switch and returns to
// rounding to nearest, because both settings outlive the run and would distort the next one.
typedef void (*converter)(int32_t, int32_t, const void *, int32_t, float *);

// The element size must match what the converter reads per sample, since it sizes the input block.
struct format_case {
    const char *name;
    converter convert;
    int32_t element_bytes;
};

// Order matters: the short-read benchmarks pick int32 by its position, FORMATS[2].
const format_case FORMATS[] = {{"int16", read_samples_int16, 2},
                               {"int24", read_samples_int24, 3},
                               {"int32", read_samples_int32, 4}};
const int32_t FRAME_COUNTS[] = {64 * 1024, 4 * 1024 * 1024};
const int32_t CHANNEL_COUNTS[] = {1, 4};

/* Random sample bytes; the output 16-byte aligned, as a block from malloc. */
struct convert_data {
    std::vector<unsigned char> samples;
    float *out;
    explicit convert_data(size_t sample_bytes, int32_t frames) : samples(sample_bytes) {
        // The fixed seed gives the scalar and SSE2 runs of a case identical input.
        std::mt19937 random(7);
        for (unsigned char &byte : samples)
            byte = (unsigned char)random();
        // The size should be a multiple of the 64-byte alignment, so frame counts should be
        // multiples of 16; the shortest, 64 frames, takes 256 bytes.
        out = (float *)aligned_alloc(64, (size_t)frames * sizeof(float));
        // Touches the pages now, so that their first faults do not fall inside the timed loop.
        memset(out, 0, (size_t)frames * sizeof(float));
    }
    ~convert_data() { free(out); }
};

// Division drops any remainder, so only whole multiples are named exactly: 65536 gives 64Ki,
// 4194304 gives 4Mi and 64 stays 64.
std::string size_name(int32_t frames) {
    return frames >= 1024 * 1024 ? std::to_string(frames / (1024 * 1024)) + "Mi"
           : frames >= 1024      ? std::to_string(frames / 1024) + "Ki"
                                 : std::to_string(frames);
}

void convert_run(benchmark::State &state, format_case format, int32_t frames, int32_t channels,
                 int32_t simd, int rounding) {
    // Input covers all interleaved channels while output holds one: 64 Ki frames of four int24
    // channels take 786432 bytes in and 262144 out.
    convert_data data((size_t)frames * channels * format.element_bytes, frames);
    const int32_t saved = simd_available;
    simd_available = simd;
    fesetround(rounding);
    for (auto _ : state) {
        format.convert(channels - 1, frames, data.samples.data(), channels, data.out);
        // Nothing reads the output, so these two calls keep the compiler from dropping the
        // conversion.
        benchmark::DoNotOptimize(data.out);
        benchmark::ClobberMemory();
    }
    fesetround(FE_TONEAREST);
    simd_available = saved;
    // Counts output bytes, four per frame whatever the format or channel count, so that the rates
    // compare directly with memcpy's.
    state.SetBytesProcessed(state.iterations() * (int64_t)frames * 4);
}

void memcpy_run(benchmark::State &state, int32_t frames) {
    std::vector<float> from((size_t)frames, 0.5f);
    // Zero sample bytes, as only the output block is needed here.
    convert_data data(0, frames);
    for (auto _ : state) {
        memcpy(data.out, from.data(), (size_t)frames * sizeof(float));
        benchmark::DoNotOptimize(data.out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)frames * 4);
}

/* Names: convert/FORMAT/scalar|sse2/FRAMES/CHANNELSch and memcpy/FRAMES. */
int register_all() {
    // Each of the two frame counts adds one memcpy and 3 x 2 x 2 conversions, 26 in all; the short
    // reads add four.
    buffer_symbols_init();
    for (int32_t frames : FRAME_COUNTS) {
        benchmark::RegisterBenchmark(("memcpy/" + size_name(frames)).c_str(), memcpy_run, frames);
        for (const format_case &format : FORMATS)
            for (int32_t channels : CHANNEL_COUNTS)
                for (int32_t simd : {0, 1})
                    benchmark::RegisterBenchmark(
                        ("convert/" + std::string(format.name) + (simd ? "/sse2/" : "/scalar/") +
                         size_name(frames) + "/" + std::to_string(channels) + "ch")
                            .c_str(),
                        convert_run, format, frames, channels, simd, FE_TONEAREST);
    }
    /* Names: convert/int32/scalar|sse2/64/1ch and the same with /toward-zero. */
    for (int rounding : {FE_TONEAREST, FE_TOWARDZERO})
        for (int32_t simd : {0, 1})
            benchmark::RegisterBenchmark(("convert/int32" +
                                          std::string(simd ? "/sse2" : "/scalar") + "/64/1ch" +
                                          (rounding == FE_TONEAREST ? "" : "/toward-zero"))
                                             .c_str(),
                                         convert_run, FORMATS[2], 64, 1, simd, rounding);
    return 0;
}

// Exists for its initializer, which performs the registration.
const int registered = register_all();

} // namespace
