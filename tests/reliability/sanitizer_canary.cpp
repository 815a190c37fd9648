// A module that does one wrong thing when the driver loads it (CRESTSYNC_CANARY names it):
// the sanitizer builds must catch a fault of a dlopened module, name its file and line, and
// fail the run. "overflow": a heap block written one past its end; "leak": a block never
// freed; "undefined": a signed overflow; "race": two threads adding to one plain counter.
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

/* Stores through volatile places, so that the compiler keeps every wrong step. */
static volatile char *volatile overrun;
static void *volatile leaked;
static int counter;

static void *add_one(void *) {
    counter++;
    return nullptr;
}

static void sing(void) {
    const char *canary = getenv("CRESTSYNC_CANARY");
    if (!canary)
        return;
    if (strcmp(canary, "overflow") == 0) {
        overrun = (volatile char *)malloc(8);
        overrun[8] = 1;
        free((void *)overrun);
    } else if (strcmp(canary, "leak") == 0) {
        leaked = malloc(24);
        leaked = nullptr;
    } else if (strcmp(canary, "undefined") == 0) {
        volatile int largest = INT_MAX;
        volatile int sum = largest + 1;
        (void)sum;
    } else if (strcmp(canary, "race") == 0) {
        pthread_t threads[2];
        for (pthread_t &t : threads)
            pthread_create(&t, nullptr, add_one, nullptr);
        for (pthread_t &t : threads)
            pthread_join(t, nullptr);
    }
}

/* The entries of both hosts' modules, so that either build's driver loads it. */
extern "C" __attribute__((visibility("default"))) int main(void) {
    sing();
    return 0;
}

extern "C" __attribute__((visibility("default"))) void ext_main(void *resources) {
    (void)resources;
    sing();
}
