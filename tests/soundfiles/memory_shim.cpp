// A preloaded library for the tests of `crestsync-host align` that makes memory run out where
// this machine has plenty: calloc of more than 256 MiB fails with ENOMEM. Apart from fs_shim,
// since a sanitizer's runtime does not take a calloc before its own (its rows skip there).
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>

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
    return next(count, size);
}
