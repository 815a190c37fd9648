// A small pool of threads for the work on files that does not depend on other files: opening
// and checking, reading the read channel, writing an output. Each file's work runs once, on
// some thread; the caller keeps the order of what is reported.
#pragma once

/* Runs WORK(I, CTX) for every I in 0..COUNT-1 for which PICK(I, CTX) is nonzero, on up to
   THREADS threads (the calling one among them; with 1, on it alone, in order), and returns
   when all are done. */
void file_pool_each(int count, int threads, int (*pick)(int i, void *ctx),
                    void (*work)(int i, void *ctx), void *ctx);
/* The most threads a pool uses, and the stack mapped for each thread it starts (beside a
   guard page). */
enum { FILE_POOL_MOST_THREADS = 8, FILE_POOL_STACK_BYTES = 8 << 20 };
/* The threads a pool uses: the machine's processors, at most FILE_POOL_MOST_THREADS. */
int file_pool_threads(void);
/* Descriptors the process may still open under its limit (the soft RLIMIT_NOFILE less those
   open below it now); a large number when that cannot be told. */
long file_pool_spare_descriptors(void);
/* Raises the soft limit on descriptors to the hard one (at most 2^20): a run holds a few for
   every file, and the tool waits on none of them with select(). */
void file_pool_raise_descriptors(void);
