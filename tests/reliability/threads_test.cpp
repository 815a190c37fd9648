// align delivered from many threads: every job runs on the main thread, one at a time and
// whole, and as many jobs run as messages were delivered; the deferred queue takes deliveries
// while the main thread runs it. Meant for ThreadSanitizer (preset tsan), which checks the
// queue and the deliveries for races; in the other builds it checks the same order.
#include "standin/standin.h"
#include "tests/reliability/module_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
/* What one job prints: both buffers are rewritten as they are (their peaks share frame 5),
 * each under its in-use counter, then the bang. */
const std::vector<std::string> ONE_JOB = {"a <- sizeinsamps 6 (inuse 0)",
                                          "a <- sr 48000 (inuse 1)",
                                          "a <- dirty (inuse 1)",
                                          "b <- sizeinsamps 6 (inuse 0)",
                                          "b <- sr 48000 (inuse 1)",
                                          "b <- dirty (inuse 1)",
                                          "bang"};

struct threaded_lines {
    std::mutex mutex;
    std::vector<std::string> lines;
    int off_main = 0;
    std::thread::id main_id = std::this_thread::get_id();
};

void collect(const char *line, void *ctx) {
    threaded_lines *t = static_cast<threaded_lines *>(ctx);
    std::lock_guard<std::mutex> lock(t->mutex);
    t->lines.push_back(line);
    t->off_main += std::this_thread::get_id() != t->main_id;
}

void make_buffers() {
    standin_set_sample(standin_buffer_new("a", 6, 1, 48000.0f), 0, 5, 1.0);
    standin_set_sample(standin_buffer_new("b", 6, 1, 48000.0f), 0, 5, -1.0);
    standin_set_trace(standin_bound("a"), 1);
    standin_set_trace(standin_bound("b"), 1);
}

/* The lines must be JOBS whole copies of ONE_JOB, back to back. */
void expect_jobs_one_at_a_time(const threaded_lines &t, int jobs) {
    EXPECT_EQ(t.off_main, 0) << "lines printed off the main thread";
    ASSERT_EQ(t.lines.size(), ONE_JOB.size() * (size_t)jobs) << joined(t.lines);
    for (size_t i = 0; i < t.lines.size(); i++)
        ASSERT_EQ(t.lines[i], ONE_JOB[i % ONE_JOB.size()]) << "at line " << i;
}

class Threads : public ::testing::Test {
  protected:
    module_session s;
    threaded_lines t;
    void SetUp() override {
        make_buffers();
        standin_set_line_sink(collect, &t);
    }
    void TearDown() override {
        standin_unbind("a");
        standin_unbind("b");
    }
};

TEST_F(Threads, SendThreadsRunsOneJobPerMessageOnTheMainThread) {
    const int rounds = 40, threads = 8;
    for (int r = 0; r < rounds; r++)
        s.send_threads(threads, "align a b");
    expect_jobs_one_at_a_time(t, rounds * threads);
    EXPECT_EQ(standin_queue_length(), 0);
}

TEST_F(Threads, TheQueueTakesDeliveriesWhileTheMainThreadRunsIt) {
    const int threads = 8, per_thread = 60;
    std::atomic<int> done(0);
    std::vector<std::thread> senders;
    for (int i = 0; i < threads; i++)
        senders.emplace_back([this, &done]() {
            for (int k = 0; k < per_thread; k++)
                s.deliver("align a b");
            done++;
        });
    int ran = 0;
    while (done.load() < threads || standin_queue_length() > 0)
        ran += standin_run_queue();
    for (std::thread &sender : senders)
        sender.join();
    ran += standin_run_queue();
    EXPECT_EQ(ran, threads * per_thread);
    expect_jobs_one_at_a_time(t, threads * per_thread);
}
} // namespace
