/* Peak search: the edge cases, and the grouped scan and the SSE2 block scan against a
 * one-at-a-time reference on inputs full of ties (across group and block bounds), NaN,
 * infinities and negative zeros. */
#include "align/peak_search.h"
#include "align/peak_search_sse2.h"
#include "buffers/buffer_refs.h"
#include "buffers/cpu_features.h"

#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <string>
#include <vector>

namespace {

int32_t reference_peak(const std::vector<double> &values) {
    double largest = 0.0;
    int32_t index = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (fabs(values[i]) > largest) {
            largest = fabs(values[i]);
            index = (int32_t)i;
        }
    return index;
}

std::string show(const std::vector<double> &values) {
    std::string text;
    for (double v : values)
        text += std::to_string(v) + " ";
    return text;
}

TEST(PeakSearch, EdgeCases) {
    const double inf = INFINITY;
    struct {
        std::vector<double> values;
        int32_t expected;
    } cases[] = {
        {{}, 0},
        {{0.0}, 0},
        {{-7.5}, 0},
        {{0, 0, -0.0, 0, 0}, 0},
        {{0, -3, 3}, 1},
        {{-5, 4}, 0},
        {{NAN, 1}, 1},
        {{NAN}, 0},
        {{1, inf, -inf}, 1},
        {{0, 0, 0, 2, -2, 0, 0, 0}, 3}, /* a tie across two groups of four */
        {{1, 1, 1, 1, 1}, 0},
        {{NAN, NAN, NAN, NAN, 0.5}, 4},
        {{-0.0, -0.0, -0.0, -0.0, -0.0, 1e-300}, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(find_peak_index(c.values.data(), (int32_t)c.values.size()), c.expected)
            << show(c.values);
    const double one = 1.0;
    EXPECT_EQ(find_peak_index(&one, -3), 0);
}

TEST(PeakSearch, PeakAtEveryPositionOfShortInputs) {
    for (int32_t size : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13}) {
        for (int32_t peak = 0; peak < size; ++peak) {
            std::vector<double> values(size, 0.25);
            values[peak] = -0.5;
            EXPECT_EQ(find_peak_index(values.data(), size), peak) << show(values);
        }
    }
}

TEST(PeakSearch, SameAsOneAtATimeOnRandomInputs) {
    std::mt19937 random(2024);
    const double specials[] = {NAN, -NAN, INFINITY, -INFINITY, -0.0, 0.0, 1.0, -1.0, 0.5};
    for (int round = 0; round < 20000; ++round) {
        const int32_t size = (int32_t)(random() % 23);
        std::vector<double> values(size);
        for (double &v : values) {
            unsigned pick = random() % 8;
            if (pick < 4)
                v = specials[random() % 9]; /* many exact ties and specials */
            else
                v = ((double)(random() % 7) - 3.0) / 2.0;
        }
        ASSERT_EQ(find_peak_index(values.data(), size), reference_peak(values)) << show(values);
    }
}

/* The cases below run with the SSE2 kernel off and, where the processor has it, on. */
std::vector<int32_t> simd_settings() {
    std::vector<int32_t> settings = {0};
    if (cpu_has_sse2(cpuid_native))
        settings.push_back(1);
    return settings;
}

struct simd_setting {
    int32_t saved = simd_available;
    ~simd_setting() { simd_available = saved; }
};

TEST(PeakSearch, TiesAndSpecialsAtBlockBounds) {
    /* A run of 0.25 with the values placed at the indices given; sizes around the SSE2
     * block and the group of four. */
    const int32_t B = PEAK_BLOCK_SSE2;
    const double inf = INFINITY;
    struct {
        int32_t size;
        std::vector<std::pair<int32_t, double>> placed;
    } cases[] = {
        {2 * B, {{B - 1, 1.0}, {B, -1.0}}},              /* tie across a block bound */
        {2 * B + 3, {{B, -1.0}, {2 * B + 1, 1.0}}},      /* tie into the tail */
        {3 * B, {{B - 1, NAN}, {B, 0.5}, {2 * B, NAN}}}, /* NaN before a block's peak */
        {3 * B, {{0, -inf}, {B, inf}, {2 * B + 5, -inf}}},
        {2 * B, {{B + 3, -0.0}}},
        {4 * B + 1, {{4 * B, 2.0}}}, /* peak in the last sample, after the blocks */
        {B, {{B - 1, 0.5}}},
        {B - 1, {{B - 2, 0.5}}},
        {B + 1, {{0, 0.5}, {B, 0.5}}},
        /* a block's only larger value, negative, in the third or fourth of four samples that
         * one vector step judges */
        {2 * B, {{B + 2, -1.0}}},
        {2 * B + 1, {{3, 0.5}, {B + 7, -1.0}}},
    };
    simd_setting restore;
    for (const auto &c : cases)
        for (double background : {0.25, 0.0, -0.0})
            for (int32_t simd : simd_settings()) {
                simd_available = simd;
                std::vector<double> values((size_t)c.size, background);
                for (const auto &p : c.placed)
                    values[(size_t)p.first] = p.second;
                ASSERT_EQ(find_peak_index(values.data(), c.size), reference_peak(values))
                    << "simd " << simd << ": " << show(values);
            }
}

TEST(PeakSearch, SameAsOneAtATimeAcrossBlocks) {
    /* Inputs of many blocks in which records are frequent: slowly rising magnitudes with
     * ties, NaN, infinities and negative zeros mixed in. */
    std::mt19937 random(77);
    const double specials[] = {NAN, -NAN, INFINITY, -INFINITY, -0.0, 0.0};
    simd_setting restore;
    for (int round = 0; round < 3000; ++round) {
        const int32_t size = (int32_t)(random() % (5 * PEAK_BLOCK_SSE2 + 9));
        std::vector<double> values((size_t)size);
        for (int32_t i = 0; i < size; ++i) {
            const unsigned pick = random() % 16;
            values[(size_t)i] =
                pick == 0 ? specials[random() % 6]
                          : (double)(int)(random() % (i / 8 + 2)) * (random() % 2 ? 1.0 : -1.0);
        }
        for (int32_t simd : simd_settings()) {
            simd_available = simd;
            ASSERT_EQ(find_peak_index(values.data(), size), reference_peak(values))
                << "simd " << simd << ": " << show(values);
        }
    }
}

} // namespace
