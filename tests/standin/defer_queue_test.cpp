// The deferred queue: atoms copied at defer, jobs run in order on the main thread, safe from
// many threads, jobs queued by jobs run in the same pass.
#include "line_capture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
// Queues jobs with defer, runs them with standin_run_queue and checks their number, order, thread
// and atoms. record_job appends a copy of its atoms and its thread's id to seen, and requeue_job
// does the same and then queues a successor. The tests clear seen first, because it outlives them.
// It needs no lock: jobs run on the thread that calls standin_run_queue, even when eight threads
// queued them.
struct seen_job {
    std::vector<host_atom> atoms;
    std::thread::id thread;
};
std::vector<seen_job> seen;

// Returns the field by value, because the test macros take their arguments by reference and a
// reference cannot bind to a field of a packed atom.
host_atom_long long_of(const host_atom &a) {
    return a.w.l;
}
double float_of(const host_atom &a) {
    return a.w.f;
}

void record_job(host_object *, host_symbol *, host_defer_count argc, host_atom *argv) {
    // The atoms are copied, so the checks made after the run do not depend on how long the queue
    // keeps argv.
    seen.push_back({std::vector<host_atom>(argv, argv + argc), std::this_thread::get_id()});
}

// Needs at least one atom. Started with 0, the jobs holding 0, 1 and 2 each queue the next number
// and the one holding 3 stops, which makes four jobs. The local next is gone on return, so this
// relies on defer copying it.
void requeue_job(host_object *x, host_symbol *s, host_defer_count argc, host_atom *argv) {
    record_job(x, s, argc, argv);
    if (argv[0].w.l < 3) {
        host_atom next;
        atom_setlong(&next, argv[0].w.l + 1);
        defer(x, requeue_job, s, 1, &next);
    }
}
} // namespace

TEST(DeferQueue, CopiesTheAtomsAtDefer) {
    line_capture capture;
    seen.clear();
    host_atom atoms[3];
    // One atom of each type, so that the type tags are checked along with the values; the
    // overwriting below changes both.
    atom_setlong(&atoms[0], 7);
    atom_setfloat(&atoms[1], 0.5);
    atoms[2].type = HOST_ARG_SYM;
    atoms[2].w.s = gensym("ir1");
    defer(nullptr, record_job, gensym("align"), 3, atoms);
    atom_setlong(&atoms[0], -1); /* the caller reuses its array at once */
    atom_setlong(&atoms[1], -1);
    atom_setlong(&atoms[2], -1);
    EXPECT_EQ(standin_run_queue(), 1);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].atoms.size(), 3u);
    const host_atom *got = seen[0].atoms.data(); /* packed: fields are read by value */
    EXPECT_EQ(atom_gettype(&got[0]), HOST_ARG_LONG);
    EXPECT_EQ(long_of(got[0]), 7);
    EXPECT_EQ(atom_gettype(&got[1]), HOST_ARG_FLOAT);
    // 0.5 is exact in float and in double, so the comparison holds for either width of the atom's
    // float.
    EXPECT_EQ(float_of(got[1]), 0.5f);
    EXPECT_EQ(atom_getsym(&got[2]), gensym("ir1"));
}

TEST(DeferQueue, RunsInOrderOnTheMainThreadOnlyWhenAsked) {
    line_capture capture;
    seen.clear();
    // The count of 0 checks that running an empty queue returns 0 and calls nothing.
    for (int count : {0, 1, 3, 50}) {
        for (int i = 0; i < count; i++) {
            host_atom a;
            atom_setlong(&a, i);
            defer(nullptr, record_job, gensym("align"), 1, &a);
        }
        // The main thread itself called defer here, and even so the jobs have to wait for
        // standin_run_queue.
        EXPECT_TRUE(seen.empty()) << "jobs ran before the queue was run";
        EXPECT_EQ(standin_queue_length(), count);
        EXPECT_EQ(standin_run_queue(), count);
        ASSERT_EQ(seen.size(), (size_t)count);
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(long_of(seen[(size_t)i].atoms[0]), i) << "count " << count << " index " << i;
            EXPECT_EQ(seen[(size_t)i].thread, std::this_thread::get_id());
        }
        seen.clear();
    }
    EXPECT_TRUE(capture.lines.empty());
}

TEST(DeferQueue, JobsQueuedByAJobRunInTheSamePass) {
    line_capture capture;
    seen.clear();
    host_atom a;
    atom_setlong(&a, 0);
    defer(nullptr, requeue_job, gensym("align"), 1, &a);
    // The result counts jobs added during the run too: one was queued beforehand and four ran.
    EXPECT_EQ(standin_run_queue(), 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(long_of(seen[3].atoms[0]), 3);
}

TEST(DeferQueue, SafeFromEightThreads) {
    line_capture capture;
    seen.clear();
    const int THREADS = 8, PER_THREAD = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; t++)
        threads.emplace_back([t]() {
            for (int i = 0; i < PER_THREAD; i++) {
                host_atom atoms[2];
                atom_setlong(&atoms[0], t);
                atom_setlong(&atoms[1], i);
                defer(nullptr, record_job, gensym("align"), 2, atoms);
            }
        });
    // Every thread is joined before the queue runs, so all 8 * 500 = 4000 jobs are in it and one
    // pass must take them all.
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(standin_run_queue(), THREADS * PER_THREAD);
    ASSERT_EQ(seen.size(), (size_t)(THREADS * PER_THREAD));
    std::vector<int> next(THREADS, 0); /* each thread's jobs keep their order */
    // Jobs of different threads may interleave in any way. next holds the index due from each
    // thread, so a lost, repeated or swapped job fails at once.
    for (const seen_job &job : seen) {
        int t = long_of(job.atoms[0]), i = long_of(job.atoms[1]);
        ASSERT_EQ(i, next[(size_t)t]) << "thread " << t;
        next[(size_t)t]++;
    }
    EXPECT_TRUE(capture.lines.empty());
}

TEST(DeferQueue, ClearDropsJobsWithoutRunningThem) {
    line_capture capture;
    seen.clear();
    defer(nullptr, record_job, gensym("align"), 0, nullptr);
    standin_clear_queue();
    // A result of 0 shows that the cleared job is neither run nor counted.
    EXPECT_EQ(standin_run_queue(), 0);
    EXPECT_TRUE(seen.empty());
}
