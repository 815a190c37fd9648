// A preloaded library for the tests of `crestsync-host align` that makes memory run out where
// this machine has plenty: calloc of more than 256 MiB fails with ENOMEM; and with
// $CRESTSYNC_SHIM_FLAC_ALLOCS=N, every calloc or malloc that the FLAC library asks for after
// its first N fails (its decoders and encoders made at opening, at writing and at reading back;
// their buffers made at the first frame); with $CRESTSYNC_SHIM_NO_MEMSTREAM, no memory stream
// can be made. Apart from fs_shim, since a sanitizer's runtime does
// not take a calloc before its own (its rows skip there).
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Whether an allocation asked for from ADDRESS fails: the FLAC library's, past the first N. */
static int flac_refused(void *address) {
    static long left = -2; /* -2: not yet read, -1: no limit */
    if (left == -2) {
        const char *n = getenv("CRESTSYNC_SHIM_FLAC_ALLOCS");
        left = n ? atol(n) : -1;
    }
    Dl_info info;
    if (left < 0 || dladdr(address, &info) == 0 || !info.dli_fname ||
        !strstr(info.dli_fname, "libFLAC"))
        return 0;
    if (__atomic_fetch_sub(&left, 1, __ATOMIC_SEQ_CST) > 0)
        return 0;
    left = 0;
    errno = ENOMEM;
    return 1;
}

extern "C" void *calloc(size_t count, size_t size) {
    /* The C library's calloc, found once; dlsym may ask for memory while it looks, which it
       is refused. */
    static void *(*next)(size_t, size_t);
    static int looking;
    if (!next) {
        if (looking)
            return nullptr;
        looking = 1;
        next = (void *(*)(size_t, size_t))dlsym(RTLD_NEXT, "calloc");
        looking = 0;
    }
    if (size && count > (256u << 20) / size) {
        errno = ENOMEM;
        return nullptr;
    }
    if (flac_refused(__builtin_return_address(0)))
        return nullptr;
    return next(count, size);
}

extern "C" void *malloc(size_t size) {
    static void *(*next)(size_t);
    static int looking;
    if (!next) {
        if (looking)
            return nullptr;
        looking = 1;
        next = (void *(*)(size_t))dlsym(RTLD_NEXT, "malloc");
        looking = 0;
    }
    if (flac_refused(__builtin_return_address(0)))
        return nullptr;
    return next(size);
}

/* With $CRESTSYNC_SHIM_NO_MEMSTREAM set, no memory stream can be made. */
extern "C" FILE *open_memstream(char **text, size_t *size) {
    static FILE *(*next)(char **, size_t *);
    if (getenv("CRESTSYNC_SHIM_NO_MEMSTREAM")) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!next)
        next = (FILE * (*)(char **, size_t *)) dlsym(RTLD_NEXT, "open_memstream");
    return next ? next(text, size) : nullptr;
}
