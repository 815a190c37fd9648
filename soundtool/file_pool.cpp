// The pool of threads for per-file work: the files' indices handed out one at a time from a
// shared counter, so that long and short files even out; at most 8 threads, since each holds
// a few blocks of every file it works on and the disk and memory bandwidth are shared.
#include "file_pool.h"

#ifndef _WIN32

#include <atomic>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct pool_job {
    int count;
    int (*pick)(int, void *);
    void (*work)(int, void *);
    void *ctx;
    std::atomic<int> next;
};

void *take_files(void *arg) {
    pool_job *job = (pool_job *)arg;
    for (;;) {
        const int i = job->next.fetch_add(1);
        if (i >= job->count)
            return nullptr;
        if (job->pick(i, job->ctx))
            job->work(i, job->ctx);
    }
}

} // namespace

int file_pool_threads(void) {
    /* The processors this process may run on (a CPU set, taskset), else those online. */
    cpu_set_t allowed;
    const long cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                           ? CPU_COUNT(&allowed)
                           : sysconf(_SC_NPROCESSORS_ONLN);
    return cores < 1 ? 1 : cores > FILE_POOL_MOST_THREADS ? FILE_POOL_MOST_THREADS : (int)cores;
}

/* Descriptors below LIMIT that are open: from the listing of /proc/self/fd, or where that
   cannot be read (no /proc, or no descriptor left for the listing itself) by asking for each
   one in turn, up to a bound. Only those below the limit take room from new ones. */
static long held_below(long limit) {
    enum { PROBED_AT_MOST = 1 << 16 };
    long held = 0;
    DIR *d = opendir("/proc/self/fd");
    if (!d && limit > PROBED_AT_MOST)
        return errno == EMFILE ? limit : 0;
    if (!d) {
        for (int fd = 0; fd < limit; fd++)
            held += fcntl(fd, F_GETFD) != -1;
        return held;
    }
    const int own = dirfd(d);
    for (struct dirent *e; (e = readdir(d)) != nullptr;) {
        char *end;
        const long fd = strtol(e->d_name, &end, 10);
        held += e->d_name[0] != '.' && *end == '\0' && fd != own && fd < limit;
    }
    closedir(d);
    return held;
}

long file_pool_spare_descriptors(void) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1L << 30;
    return (long)limit.rlim_cur - held_below((long)limit.rlim_cur);
}

void file_pool_raise_descriptors(void) {
    const rlim_t AT_MOST = 1 << 20;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max ||
        limit.rlim_cur >= AT_MOST)
        return;
    limit.rlim_cur = limit.rlim_max < AT_MOST ? limit.rlim_max : AT_MOST;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void file_pool_each(int count, int most, int (*pick)(int i, void *ctx),
                    void (*work)(int i, void *ctx), void *ctx) {
    pool_job job;
    job.count = count;
    job.pick = pick;
    job.work = work;
    job.ctx = ctx;
    job.next = 0;
    int picked = 0;
    for (int i = 0; i < count; i++)
        picked += pick(i, ctx) != 0;
    pthread_t helpers[FILE_POOL_MOST_THREADS];
    int started = 0;
    most = most < 1 ? 1 : most > FILE_POOL_MOST_THREADS ? FILE_POOL_MOST_THREADS : most;
    const int threads = picked < most ? picked : most;
    /* The helpers take no signals sent to the process: they stay the calling thread's, whose
       handlers undo the run as they would without a pool. A thread that cannot be started leaves
       its share to the others. */
    sigset_t all, before;
    sigfillset(&all);
    static const int OWN[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
    for (int own : OWN)
        sigdelset(&all, own); /* a thread's own faults stay its own */
    pthread_sigmask(SIG_BLOCK, &all, &before);
    /* Stacks of a known size, mapped here and unmapped after the join: the C library would
       keep stacks of its own mapped for later threads, in the address space that the module's
       job needs next. Each has a guard page below it. */
    void *stacks[FILE_POOL_MOST_THREADS];
    const size_t guard = (size_t)sysconf(_SC_PAGESIZE);
    while (started + 1 < threads) {
        void *stack = mmap(nullptr, FILE_POOL_STACK_BYTES + guard, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        pthread_attr_t attr;
        if (stack == MAP_FAILED)
            break;
        int made = mprotect(stack, guard, PROT_NONE) == 0 && pthread_attr_init(&attr) == 0;
        if (made) {
            made =
                pthread_attr_setstack(&attr, (char *)stack + guard, FILE_POOL_STACK_BYTES) == 0 &&
                pthread_create(&helpers[started], &attr, take_files, &job) == 0;
            pthread_attr_destroy(&attr);
        }
        if (!made) {
            munmap(stack, FILE_POOL_STACK_BYTES + guard);
            break;
        }
        stacks[started++] = stack;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    take_files(&job);
    for (int t = 0; t < started; t++) {
        pthread_join(helpers[t], nullptr);
        munmap(stacks[t], FILE_POOL_STACK_BYTES + guard);
    }
}

#else

/* Builds without the sound-file tool (Windows): one thread. */
int file_pool_threads(void) {
    return 1;
}

long file_pool_spare_descriptors(void) {
    return 1L << 30;
}

void file_pool_raise_descriptors(void) {}

void file_pool_each(int count, int, int (*pick)(int i, void *ctx), void (*work)(int i, void *ctx),
                    void *ctx) {
    for (int i = 0; i < count; i++)
        if (pick(i, ctx))
            work(i, ctx);
}

#endif
