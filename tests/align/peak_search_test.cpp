/* Peak search: the edge cases, and the grouped scan against a one-at-a-time reference on
 * random inputs full of ties, NaN, infinities and negative zeros. */
#include "align/peak_search.h"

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

} // namespace
