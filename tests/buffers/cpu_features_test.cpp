/* SSE2 detection: leaf 1 is asked only when leaf 0 reports a basic leaf above 0, and the
 * answer is EDX bit 26. */
#include "buffers/cpu_features.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands cpu_has_sse2 a CPUID query that answers from a table row and logs each leaf asked, so the
// result and the number of queries can be checked whatever machine runs the test; a second test
// uses the real query. The query takes no context argument, so the row and the log are shared
// variables that have to be set and cleared before each call.
struct fake_processor {
    uint32_t highest_leaf;
    uint32_t leaf1_edx;
};
const fake_processor *current;
std::vector<uint32_t> asked;

void fake_query(uint32_t leaf, uint32_t regs[4]) {
    asked.push_back(leaf);
    // Leaves other than 0 and 1 answer zeros, so asking a wrong one cannot yield the flag.
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    if (leaf == 0)
        regs[0] = current->highest_leaf;
    else if (leaf == 1)
        regs[3] = current->leaf1_edx;
}

TEST(CpuFeatures, LeavesAskedAndFlagTaken) {
    struct {
        fake_processor processor;
        int32_t sse2;
        size_t queries;
    } cases[] = {
        {{0, 1u << 26}, 0, 1},           /* no leaf 1: never asked */
        {{0x80000000u, 1u << 26}, 0, 1}, /* negative as signed: never asked */
        {{1, 1u << 26}, 1, 2},           {{13, 0xffffffffu}, 1, 2},
        {{13, ~(1u << 26)}, 0, 2},       {{1, 0}, 0, 2},
    };
    for (const auto &c : cases) {
        current = &c.processor;
        asked.clear();
        EXPECT_EQ(cpu_has_sse2(fake_query), c.sse2) << "highest leaf " << c.processor.highest_leaf;
        // Asserted, since asked[0] below needs a non-empty log.
        ASSERT_EQ(asked.size(), c.queries) << "highest leaf " << c.processor.highest_leaf;
        EXPECT_EQ(asked[0], 0u);
        if (c.queries == 2) {
            EXPECT_EQ(asked[1], 1u);
        }
    }
}

TEST(CpuFeatures, ThisProcessor) {
#if defined(__x86_64__)
    EXPECT_EQ(cpu_has_sse2(cpuid_native), 1) << "every x86-64 processor has SSE2";
#else
    int32_t sse2 = cpu_has_sse2(cpuid_native);
    EXPECT_TRUE(sse2 == 0 || sse2 == 1);
#endif
}

} // namespace
