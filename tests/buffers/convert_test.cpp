/* Sample converters: the edge cases of every format, the channel stride, the codes that
 * convert nothing, and the SSE2 path against the scalar step bit for bit; every format,
 * channel count, output alignment and size (block bounds included) against a reference
 * made straight from the stored bytes; all of it under each rounding mode a host may leave
 * set where rounding can tell. */
#include "buffers/buffer_refs.h"
#include "buffers/cpu_features.h"
#include "buffers/sample_convert.h"
#include "rounding_modes.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace {

uint32_t bits(float value) {
    uint32_t word;
    memcpy(&word, &value, sizeof word);
    return word;
}

std::string hex_word(uint32_t word) {
    char text[16];
    snprintf(text, sizeof text, "0x%08x", (unsigned)word);
    return text;
}

/* Converts one channel of a one-channel memory and returns the floats. */
std::vector<float> convert(int32_t format, const void *samples, int32_t frames) {
    std::vector<float> out(frames + 1, -7.0f);
    read_samples(format, 0, frames, samples, 1, out.data());
    EXPECT_EQ(out[frames], -7.0f) << "element past the frames touched";
    out.pop_back();
    return out;
}

struct simd_setting {
    int32_t saved = simd_available;
    ~simd_setting() { simd_available = saved; }
};

/* The settings of simd_available to run with: off, and on where the processor has SSE2. */
std::vector<int32_t> simd_settings() {
    std::vector<int32_t> settings = {0};
    if (cpu_has_sse2(cpuid_native))
        settings.push_back(1);
    return settings;
}

/* The fixture of the rounding tests below: each mode is in both control words. */
TEST(Convert, RoundingModesReachBothControlWords) {
    for (const auto &m : ROUNDING_MODES) {
        rounding_mode_scope mode(m.mode);
        EXPECT_EQ(mode.words().x87_rounding(), m.field) << m.name << ": " << mode.words();
        if (cpu_has_sse2(cpuid_native)) {
            EXPECT_EQ(mode.words().sse_rounding(), m.field) << m.name << ": " << mode.words();
        }
    }
}

TEST(Convert, Int16Edges) {
    const int16_t samples[] = {-32768, 32767, 1, -1, 0};
    const float expected[] = {-1.0f, 1.0f - ldexpf(1, -15), ldexpf(1, -15), -ldexpf(1, -15), 0};
    std::vector<float> out = convert(FMT_INT16, samples, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(bits(out[k]), bits(expected[k])) << "int16 sample " << samples[k];
}

TEST(Convert, Int24Edges) {
    const unsigned char bytes[] = {0x00, 0x00, 0x80, 0xff, 0xff, 0x7f,
                                   0x01, 0x00, 0x00, 0xff, 0xff, 0xff};
    const float expected[] = {-1.0f, 1.0f - ldexpf(1, -23), ldexpf(1, -23), -ldexpf(1, -23)};
    std::vector<float> out = convert(FMT_INT24, bytes, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(bits(out[k]), bits(expected[k])) << "int24 element " << k;
}

TEST(Convert, Int32EdgesAndTies) {
    struct {
        int32_t sample;
        float expected;
    } cases[] = {
        {INT32_MAX, 1.0f},
        {INT32_MIN, -1.0f},
        {1, ldexpf(1, -31)},
        {(1 << 24) + 1, ldexpf(1, -7)},                  /* tie, to even */
        {(1 << 24) + 3, ldexpf(1, -7) + ldexpf(1, -29)}, /* tie, to even (upwards) */
        {INT32_MAX - 63, 1.0f},                          /* 2^31 - 64: tie, to even */
        {INT32_MAX - 64, 1.0f - ldexpf(1, -24)},         /* 2^31 - 65 */
        {-(1 << 24) - 1, -ldexpf(1, -7)},
        {INT32_MIN + 1, -1.0f},
        {(1 << 25) + 3, ldexpf(1, -6) + ldexpf(1, -29)},
        {0, 0.0f},
    };
    for (const auto &c : cases) {
        std::vector<float> out = convert(FMT_INT32, &c.sample, 1);
        EXPECT_EQ(bits(out[0]), bits(c.expected)) << "int32 sample " << c.sample;
    }
    /* Under every rounding mode a host may leave set: each case four times in an output on
     * a 16-byte boundary, so that all take the vector step with SSE2 and the scalar step
     * without; the caller's control words are put back. */
    const size_t count = sizeof cases / sizeof cases[0];
    int32_t words[4 * count];
    alignas(16) float out[4 * count];
    for (size_t k = 0; k < 4 * count; ++k)
        words[k] = cases[k / 4].sample;
    simd_setting restore;
    for (const auto &m : ROUNDING_MODES)
        for (int32_t simd : simd_settings()) {
            simd_available = simd;
            {
                rounding_mode_scope mode(m.mode);
                read_samples(FMT_INT32, 0, (int32_t)(4 * count), words, 1, out);
                ASSERT_EQ(read_control_words(), mode.words()) << m.name << ", simd " << simd;
            }
            for (size_t k = 0; k < 4 * count; ++k)
                ASSERT_EQ(bits(out[k]), bits(cases[k / 4].expected))
                    << "int32 sample " << words[k] << ", rounding " << m.name << ", simd " << simd
                    << ": first difference at index " << k;
        }
}

/* The caller's floating-point exception flags are kept across a read, and the flags the read
 * raised stay raised: only the control fields are put back. */
TEST(Convert, ExceptionFlagsKeptAcrossARead) {
    const int32_t words[8] = {(1 << 24) + 1, 3, (1 << 25) + 3, 7, 1, 2, 3, (1 << 26) + 5};
    alignas(16) float out[8];
    simd_setting restore;
    for (int32_t simd : simd_settings()) {
        simd_available = simd;
        rounding_mode_scope mode(FE_UPWARD); /* so that the read changes and restores the mode */
        feclearexcept(FE_ALL_EXCEPT);
        feraiseexcept(FE_DIVBYZERO);
        read_samples(FMT_INT32, 0, 8, words, 1, out);
        EXPECT_TRUE(fetestexcept(FE_DIVBYZERO)) << "the caller's flag, simd " << simd;
        EXPECT_TRUE(fetestexcept(FE_INEXACT)) << "the read's own flag, simd " << simd;
        feclearexcept(FE_ALL_EXCEPT);
    }
}

TEST(Convert, Float32BitsUnchanged) {
    const uint32_t words[] = {0x3f800000u, 0x80000000u, 0x7fc00001u, 0x7f800001u,
                              0xff800000u, 0x00000001u, 0x12345678u};
    std::vector<float> out = convert(FMT_FLOAT32, words, 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(bits(out[k]), words[k]) << "float element " << k;
}

TEST(Convert, ChannelStride) {
    /* Channel 1 of three: elements 1, 4, 7, 10 of every format. */
    int16_t s16[12];
    int32_t s32[12];
    float f32[12];
    unsigned char s24[36];
    for (int e = 0; e < 12; ++e) {
        s16[e] = (int16_t)(e * 100);
        s32[e] = e * 100 << 16;
        f32[e] = (float)e;
        s24[3 * e] = 0;
        s24[3 * e + 1] = (unsigned char)(e * 100);
        s24[3 * e + 2] = (unsigned char)((e * 100) >> 8);
    }
    struct {
        int32_t format;
        const void *samples;
        bool scaled;
    } cases[] = {{FMT_INT16, s16, true},
                 {FMT_INT24, s24, true},
                 {FMT_INT32, s32, true},
                 {FMT_FLOAT32, f32, false}};
    for (const auto &c : cases) {
        float out[4];
        read_samples(c.format, 1, 4, c.samples, 3, out);
        for (int k = 0; k < 4; ++k) {
            int e = 1 + 3 * k;
            float expected = c.scaled ? (float)(e * 100) / 32768.0f : (float)e;
            EXPECT_EQ(out[k], expected) << "format " << c.format << " frame " << k;
        }
    }
}

TEST(Convert, CodesWithoutConverterWriteNothing) {
    const int32_t samples[4] = {1, 2, 3, 4};
    for (int32_t format : {1, 5, -1, 99}) {
        float out[4] = {9, 9, 9, 9};
        read_samples(format, 0, 4, samples, 1, out);
        for (float value : out)
            EXPECT_EQ(value, 9.0f) << "format " << format;
        EXPECT_FALSE(sample_format_converts(format));
    }
    for (int32_t format : {FMT_FLOAT32, FMT_INT16, FMT_INT24, FMT_INT32})
        EXPECT_TRUE(sample_format_converts(format));
}

/* Raw words that probe rounding: ties at every position, extremes, random words. */
std::vector<int32_t> probe_words(size_t count) {
    std::vector<int32_t> words = {INT32_MAX,
                                  INT32_MIN,
                                  0,
                                  1,
                                  -1,
                                  (1 << 24) + 1,
                                  (1 << 24) + 3,
                                  INT32_MAX - 63,
                                  INT32_MAX - 64,
                                  -(1 << 25) - 2,
                                  (1 << 30) + 64,
                                  0x40000040};
    std::mt19937 random(12345);
    while (words.size() < count)
        words.push_back((int32_t)random());
    words.resize(count);
    return words;
}

TEST(Convert, Sse2MatchesScalarAtEveryAlignment) {
    if (!cpu_has_sse2(cpuid_native))
        GTEST_SKIP() << "no SSE2 on this processor";
    simd_setting restore;
    const int sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 33, 1001};
    alignas(16) float simd_out[1024 + 4];
    alignas(16) float scalar_out[1024 + 4];
    for (int size : sizes) {
        std::vector<int32_t> words = probe_words(size);
        for (int offset_bytes : {0, 4, 8, 12}) {
            float *a = simd_out + offset_bytes / 4;
            float *b = scalar_out + offset_bytes / 4;
            simd_available = 1;
            read_samples(FMT_INT32, 0, size, words.data(), 1, a);
            simd_available = 0;
            read_samples(FMT_INT32, 0, size, words.data(), 1, b);
            for (int k = 0; k < size; ++k) {
                ASSERT_EQ(bits(a[k]), bits(b[k]))
                    << "frames " << size << ", output " << offset_bytes
                    << " bytes past a 16-byte boundary: first difference at index " << k
                    << " (word " << words[k] << ")";
            }
        }
    }
}

/* The float of frame k of `channel` as defined: the raw word from the stored bytes, exactly
 * scaled by 2^-31 in double and rounded once. */
float reference_sample(int32_t format, const std::vector<unsigned char> &bytes, int32_t channel,
                       int32_t channels, int32_t k) {
    const int32_t width = format == FMT_INT16 ? 2 : format == FMT_INT24 ? 3 : 4;
    const size_t at = ((size_t)k * channels + channel) * width;
    uint32_t raw = 0;
    for (int32_t b = 0; b < width; ++b)
        raw |= (uint32_t)bytes[at + b] << (8 * (4 - width + b));
    return (float)((double)(int32_t)raw / 2147483648.0);
}

/* One read of `size` frames into an output `offset_bytes` past a 16-byte boundary, guarded
 * on both sides, under rounding mode `m`, against the reference of every frame. */
::testing::AssertionResult read_matches_reference(int32_t format,
                                                  const std::vector<unsigned char> &bytes,
                                                  int32_t channels, int32_t channel, int32_t size,
                                                  int offset_bytes, const rounding_mode_case &m) {
    std::vector<float> space((size_t)size + 12, -7.0f);
    float *aligned = (float *)(((uintptr_t)space.data() + 15) & ~(uintptr_t)15);
    float *out = aligned + offset_bytes / 4;
    auto read = [&]() {
        return "format " + std::to_string(format) + ", " + std::to_string(channels) +
               " channels, channel " + std::to_string(channel) + ", frames " +
               std::to_string(size) + ", output " + std::to_string(offset_bytes) +
               " bytes past a 16-byte boundary, simd " + std::to_string(simd_available) +
               ", rounding " + m.name;
    };
    {
        rounding_mode_scope mode(m.mode);
        read_samples(format, channel, size, bytes.empty() ? nullptr : bytes.data(), channels, out);
        if (!(read_control_words() == mode.words()))
            return ::testing::AssertionFailure()
                   << read() << ": control words " << read_control_words() << " after the read, "
                   << mode.words() << " before";
    }
    for (int32_t k = 0; k < size; ++k) {
        const float expected = reference_sample(format, bytes, channel, channels, k);
        if (bits(out[k]) != bits(expected))
            return ::testing::AssertionFailure()
                   << read() << ": first difference at index " << k << ", float bits "
                   << hex_word(bits(out[k])) << " instead of " << hex_word(bits(expected));
    }
    for (float *guard = space.data(); guard < space.data() + space.size(); ++guard)
        if ((guard < out || guard >= out + size) && *guard != -7.0f)
            return ::testing::AssertionFailure()
                   << read() << ": element " << (guard - out) << " outside the output touched";
    return ::testing::AssertionSuccess();
}

TEST(Convert, EveryPathMatchesTheReference) {
    /* Formats x channels x output alignment x sizes, with SSE2 on and off, under every
     * rounding mode a host may leave set. The sample memory is exactly as long as the frames
     * (a read past it shows under the sanitizers), the output is guarded on both sides, and
     * the bytes include the extremes. */
    const int32_t sizes[] = {0,  1,  2,  3,    4,    5,    6,    7,    8,    9,    15,  16,
                             17, 31, 33, 1023, 1024, 1025, 1026, 1027, 1028, 2051, 3000};
    std::mt19937 random(99);
    simd_setting restore;
    for (int32_t format : {FMT_INT16, FMT_INT24, FMT_INT32}) {
        const int32_t width = format == FMT_INT16 ? 2 : format == FMT_INT24 ? 3 : 4;
        for (int32_t channels : {1, 2, 3})
            for (int32_t size : sizes) {
                std::vector<unsigned char> bytes((size_t)size * channels * width);
                for (size_t b = 0; b < bytes.size(); ++b) {
                    const unsigned pick = random() % 8;
                    bytes[b] = pick == 0   ? 0x00
                               : pick == 1 ? 0xff
                               : pick == 2 ? 0x80
                                           : (unsigned char)random();
                }
                for (int32_t channel = 0; channel < channels; ++channel)
                    for (int offset_bytes : {0, 4, 8, 12})
                        for (const auto &m : ROUNDING_MODES)
                            for (int32_t simd : simd_settings()) {
                                simd_available = simd;
                                ASSERT_TRUE(read_matches_reference(format, bytes, channels, channel,
                                                                   size, offset_bytes, m));
                            }
            }
    }
}

TEST(Convert, ScalarStepIsTheExactlyRoundedQuotient) {
    /* Every probe word against round-to-nearest-even of word / 2^31, computed from the
     * integer: a float keeps 24 significant bits. Under every rounding mode a host may leave
     * set. */
    for (int32_t word : probe_words(4000)) {
        float out[4];
        simd_setting restore;
        simd_available = 0;
        for (int i = 0; i < 4; ++i) {
            rounding_mode_scope mode(ROUNDING_MODES[i].mode);
            read_samples(FMT_INT32, 0, 1, &word, 1, &out[i]);
        }
        int64_t magnitude = word < 0 ? -(int64_t)word : word;
        int shift = 0;
        while ((magnitude >> shift) >= (1 << 24))
            ++shift;
        int64_t kept = magnitude >> shift;
        int64_t rest = magnitude - (kept << shift);
        int64_t half = shift ? (int64_t)1 << (shift - 1) : 1;
        if (shift && (rest > half || (rest == half && (kept & 1))))
            ++kept;
        float expected = ldexpf((float)kept, shift - 31);
        if (word < 0)
            expected = -expected;
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(bits(out[i]), bits(expected))
                << "word " << word << ", rounding " << ROUNDING_MODES[i].name;
    }
}

} // namespace
