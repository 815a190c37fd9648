// The deferred queue: defer copies the message and queues it from any thread; the main
// thread runs the jobs one at a time, in order, and checks what each left behind (host
// allocations not freed, frees of foreign blocks, buffer references not freed, in-use
// counters not restored). By default every job is queued at the back; as the host does, defer
// can instead run the job at once when called on the main thread and queue it at the front
// when called from another thread.
#include "standin/internal.h"

#include <deque>
#include <mutex>
#include <vector>

namespace {
struct deferred_job {
    host_object *x;
    host_deferred_fn fn;
    host_symbol *selector;
    std::vector<host_atom> atoms;
};

std::mutex queue_mutex;
int defer_mode = STANDIN_DEFER_QUEUED;

std::deque<deferred_job> &queue() {
    static std::deque<deferred_job> jobs;
    return jobs;
}

int pop_job(deferred_job *job) {
    std::lock_guard<std::mutex> lock(queue_mutex);
    if (queue().empty())
        return 0;
    *job = std::move(queue().front());
    queue().pop_front();
    return 1;
}

/* One job, with the checks of what it left behind. */
void run_job(deferred_job &job) {
    int64_t blocks = standin_alloc_outstanding();
    int64_t bytes = standin_alloc_outstanding_bytes();
    int64_t bad_frees = standin_alloc_bad_frees();
    job.fn(job.x, job.selector, (host_defer_count)job.atoms.size(),
           job.atoms.empty() ? nullptr : job.atoms.data());
    int64_t left = standin_alloc_outstanding() - blocks;
    if (left > 0)
        standin_fault("%lld host allocation%s (%lld bytes) not freed by the end of a job",
                      (long long)left, left == 1 ? "" : "s",
                      (long long)(standin_alloc_outstanding_bytes() - bytes));
    int64_t foreign = standin_alloc_bad_frees() - bad_frees;
    if (foreign > 0)
        standin_fault(
            "%lld free%s of a block the host's malloc did not give (or already took back)",
            (long long)foreign, foreign == 1 ? "" : "s");
    references_check_after_job();
}
} // namespace

extern "C" void *defer(host_object *x, host_deferred_fn fn, host_symbol *selector,
                       host_defer_count argc, host_atom *argv) {
    deferred_job job{x, fn, selector, {}};
    if (argc > 0 && argv)
        job.atoms.assign(argv, argv + argc);
    if (defer_mode == STANDIN_DEFER_AS_HOST && on_main_thread()) {
        buffers_begin_run();
        run_job(job);
        buffers_end_run(1);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(queue_mutex);
    if (defer_mode == STANDIN_DEFER_AS_HOST)
        queue().push_front(std::move(job));
    else
        queue().push_back(std::move(job));
    return nullptr;
}

extern "C" void standin_set_defer_mode(int mode) {
    defer_mode = mode;
}

extern "C" int standin_run_queue(void) {
    require_main_thread("the deferred queue");
    buffers_begin_run();
    int ran = 0;
    deferred_job job;
    while (pop_job(&job)) {
        run_job(job);
        ran++;
    }
    buffers_end_run(ran);
    return ran;
}

extern "C" int standin_queue_length(void) {
    std::lock_guard<std::mutex> lock(queue_mutex);
    return (int)queue().size();
}

extern "C" void standin_clear_queue(void) {
    std::lock_guard<std::mutex> lock(queue_mutex);
    queue().clear();
}
