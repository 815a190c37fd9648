// The host's malloc: tracking of blocks and bytes, the peak, injected failure of the n-th
// allocation, frees of foreign blocks, and the faults of a job that leaves blocks behind.
#include "line_capture.h"

#include <gtest/gtest.h>
#include <vector>

// Takes blocks from standin_host_malloc, gives them back and compares the counters with what was
// taken. The counters belong to the whole process, so this test works from readings made at its
// start, and the tests return the blocks they take. standin_fail_alloc arms a single failure,
// counted from that call. The last test works through the deferred queue, where faults come out as
// captured lines and not as failed calls.
TEST(HostMalloc, TracksBlocksBytesAndPeak) {
    line_capture capture;
    int64_t blocks = standin_alloc_outstanding(), bytes = standin_alloc_outstanding_bytes();
    int64_t total = standin_alloc_total();
    const size_t sizes[] = {0, 1, 3, 4, 5, 1000};
    std::vector<void *> taken;
    size_t sum = 0;
    for (size_t size : sizes) {
        taken.push_back(standin_host_malloc(size));
        sum += size;
        EXPECT_EQ(standin_alloc_outstanding_bytes(), bytes + (int64_t)sum) << "size " << size;
    }
    EXPECT_EQ(standin_alloc_outstanding(), blocks + 6);
    EXPECT_EQ(standin_alloc_total(), total + 6);
    EXPECT_GE(standin_alloc_peak_bytes(), bytes + (int64_t)sum);
    for (void *block : taken)
        standin_host_free(block);
    standin_host_free(nullptr);
    EXPECT_EQ(standin_alloc_outstanding(), blocks);
    EXPECT_EQ(standin_alloc_outstanding_bytes(), bytes);
}

TEST(HostMalloc, FailsTheNthAllocationOnly) {
    line_capture capture;
    // For nth 2, the second allocation gives null and the third works again, so the failure
    // happens once. The null goes into taken like the rest, since standin_host_free accepts it.
    for (int32_t nth : {1, 2, 5}) {
        standin_fail_alloc(nth);
        std::vector<void *> taken;
        for (int32_t i = 1; i <= 6; i++) {
            void *block = standin_host_malloc(16);
            EXPECT_EQ(block == nullptr, i == nth) << "nth " << nth << " allocation " << i;
            taken.push_back(block);
        }
        for (void *block : taken)
            standin_host_free(block);
    }
    standin_fail_alloc(1);
    // Without the cancelling, the allocation below would be the first one after arming and would
    // give null.
    standin_fail_alloc(0); /* cancelled */
    void *block = standin_host_malloc(8);
    EXPECT_NE(block, nullptr);
    standin_host_free(block);
}

namespace {
// Keeps the leaked block's address, so that the test can free it once the fault has been reported.
void *kept_block;
void leaking_job(host_object *, host_symbol *, host_defer_count, host_atom *) {
    kept_block = standin_host_malloc(24);
}
void double_free_job(host_object *, host_symbol *, host_defer_count, host_atom *) {
    void *block = standin_host_malloc(8);
    standin_host_free(block);
    standin_host_free(block);
}
} // namespace

TEST(HostMalloc, JobsThatLeaveBlocksOrFreeForeignOnesAreFaults) {
    line_capture capture;
    defer(nullptr, leaking_job, gensym("align"), 0, nullptr);
    defer(nullptr, double_free_job, gensym("align"), 0, nullptr);
    // Both jobs run: the first one's fault is written as a line and does not stop the queue.
    EXPECT_EQ(standin_run_queue(), 2);
    const std::vector<std::string> expected = {
        "fault: 1 host allocation (24 bytes) not freed by the end of a job",
        "fault: 1 free of a block the host's malloc did not give (or already took back)"};
    EXPECT_EQ(capture.lines, expected);
    standin_host_free(kept_block);
}
