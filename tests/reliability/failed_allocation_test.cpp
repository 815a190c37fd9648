// Every allocation of an align job failed in turn, for jobs of several shapes: exactly the
// memory message, no buffer altered (samples and record fields), nothing left allocated, no
// bang, and the next request runs normally.
#include "standin/standin.h"
#include "tests/reliability/job_check.h"
#include "tests/reliability/module_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Runs each job shape once undisturbed to learn how many allocations the job makes, then replays
// it once per allocation with that one failing. The shapes are plain table entries that are turned
// into live buffers and a message for one session per shape. Each round rebuilds the buffers,
// takes its baselines, arms the failure, sends the message, disarms, and sends the message again
// to show that the session still works.
const char MEMORY_MESSAGE[] =
    "error: crestsync~: could not allocate temporary memory for internal storage";

// The peak position counts from 0: the shape that works on channel 2 has its peaks at peak_channel
// 1.
struct buffer_spec {
    const char *name;
    int32_t format; /* -1: buffer~; else the wavestore~'s format code */
    int32_t frames, channels;
    int32_t peak_frame, peak_channel;
};

struct job_shape {
    const char *what;
    const char *creation_args;
    std::vector<buffer_spec> buffers;
    std::string message;
};

// Every name carries a leading space, so the result can follow the message word directly. With
// stem "m", 4 kinds and 130 entries it gives " m0 m1 m2 m3 m0 ..." and ends in " m1", since 129 %
// 4 is 1.
std::string repeated_names(const char *stem, int kinds, int count) {
    std::string names;
    for (int i = 0; i < count; i++)
        names += " " + std::string(stem) + std::to_string(i % kinds);
    return names;
}

const std::vector<job_shape> &shapes() {
    static const std::vector<job_shape> all = {
        {"align, three mono buffers",
         "",
         {{"a", -1, 300, 1, 10, 0}, {"b", -1, 300, 1, 250, 0}, {"c", -1, 300, 1, 40, 0}},
         "align a b c"},
        {"alignto from integer wavestores, resize off",
         "@resize 0",
         {{"t1", -1, 600, 2, 0, 0},
          {"t2", -1, 600, 2, 0, 0},
          {"s1", 3, 200, 1, 5, 0},
          {"s2", 2, 100, 1, 80, 0}},
         "alignto t1 t2 s1 s2"},
        {"align, 130 entries of stereo buffers, channel 2",
         "@readchan 2 @writechan 2",
         {{"m0", -1, 7, 2, 1, 1},
          {"m1", -1, 9, 2, 4, 1},
          {"m2", -1, 1, 2, 0, 1},
          {"m3", -1, 64, 2, 63, 1}},
         "align" + repeated_names("m", 4, 130)},
        {"alignto, a target that is also a source, a float wavestore source",
         "",
         {{"x", -1, 50, 1, 20, 0}, {"y", 0, 40, 3, 3, 0}, {"z", -1, 10, 1, 0, 0}},
         "alignto x z y x"},
    };
    return all;
}

/* The 64-bit host's module reads no wavestore~: there every source is a buffer~. */
#if defined(CRESTSYNC_HOST_MAX64)
const bool READS_WAVESTORES = false;
#else
const bool READS_WAVESTORES = true;
#endif

std::vector<std::string> make_buffers(const job_shape &shape) {
    std::vector<std::string> names;
    for (buffer_spec b : shape.buffers) {
        // The loop variable is a copy, so this changes the buffer made here and leaves the shared
        // table as it was.
        if (!READS_WAVESTORES)
            b.format = -1;
        host_object *obj =
            b.format < 0 ? standin_buffer_new(b.name, b.frames, b.channels, 48000.0f)
                         : standin_wavestore_new(b.name, b.format, b.frames, b.channels, 48000.0);
        /* a small ramp up to the peak, so that every sample differs from a fresh buffer */
        for (int32_t k = 0; k <= b.peak_frame; k++)
            standin_set_sample(obj, b.peak_channel, k, b.format > 0 ? k + 1 : 0.001 * (k + 1));
        names.push_back(b.name);
    }
    return names;
}

void unbind_all(const std::vector<std::string> &names) {
    for (const std::string &name : names)
        standin_unbind(name.c_str());
}

TEST(FailedAllocation, EachAllocationOfAJobFailedInTurn) {
    for (const job_shape &shape : shapes()) {
        SCOPED_TRACE(shape.what);
        module_session s(shape.creation_args);
        std::vector<std::string> names = make_buffers(shape);
        // Read after the session and buffers exist, so the difference below counts only what the
        // job allocates.
        int64_t total = standin_alloc_total();
        s.send(shape.message);
        const int64_t allocations = standin_alloc_total() - total;
        ASSERT_EQ(s.lines, std::vector<std::string>{"bang"}) << joined(s.lines);
        // With a count of zero the loop below would not run and the test would pass without
        // checking anything.
        ASSERT_GE(allocations, 1);

        for (int32_t nth = 1; nth <= allocations; nth++) {
            SCOPED_TRACE("allocation " + std::to_string(nth) + " of " +
                         std::to_string(allocations) + " fails; message: " + shape.message);
            // The normal run that ends the previous round has altered the buffers, so they are
            // made anew before the snapshot.
            names = make_buffers(shape);
            std::vector<buffer_snapshot> before = snapshot_buffers(names);
            const int64_t outstanding = standin_alloc_outstanding();
            const int faults = standin_fault_count();
            s.lines.clear();
            // Armed last, so that neither the buffers nor the snapshot can use up the count; nth
            // starts at 1.
            standin_fail_alloc(nth);
            s.send(shape.message);
            // Disarmed at once, or a failure still pending could hit the second send.
            standin_fail_alloc(0);
            EXPECT_EQ(s.lines, std::vector<std::string>{MEMORY_MESSAGE}) << joined(s.lines);
            EXPECT_EQ(compare_buffers(before), "");
            EXPECT_EQ(standin_alloc_outstanding(), outstanding);
            EXPECT_EQ(check_inuse_zero(names), "");
            EXPECT_EQ(standin_fault_count(), faults);

            // The same session and the same buffers serve the repeat, so any state the failed job
            // left behind would show here.
            s.lines.clear();
            s.send(shape.message);
            EXPECT_EQ(s.lines, std::vector<std::string>{"bang"}) << joined(s.lines);
        }
        unbind_all(names);
    }
}
} // namespace
