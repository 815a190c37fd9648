/* What the Windows module needs from a C runtime, since it links none: the DLL entry point,
 * __main (which the compiler calls at the start of any function named main, to run static
 * constructors) and the memory primitives the compiler may emit calls to, for both the 32-bit
 * and the 64-bit module. Everything else the module calls comes from the host's DLLs. None of
 * these is exported. */
#ifdef _WIN32

#include <stddef.h>

extern "C" {

typedef void (*crestsync_ctor_fn)(void);
extern crestsync_ctor_fn __CTOR_LIST__[]; /* laid out by the linker: -1, constructors, 0 */

/* Called by the compiler on entry to main; runs the static constructors, last first, once.
 * Main thread, at load. */
void __main(void) {
    static int done;
    if (done) {
        return;
    }
    done = 1;
    size_t count = 0;
    while (__CTOR_LIST__[count + 1] != 0) {
        count++;
    }
    for (size_t i = count; i >= 1; i--) {
        __CTOR_LIST__[i]();
    }
}

/* The DLL entry point (the linker's -e; __stdcall only means something on 32-bit x86): nothing to
 * set up or tear down on load, unload or thread start; the host calls main for the real work. */
int __stdcall crestsync_dll_entry(void *instance, unsigned long reason, void *reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return 1;
}

/* The string instructions do the copying and filling: short, and fast on every processor
 * since the i686. The direction flag is clear on entry, as the calling convention requires. */
void *memcpy(void *dst, const void *src, size_t n) {
    void *d = dst;
    __asm__ volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dst;
}

void *memmove(void *dst, const void *src, size_t n) {
    unsigned char *d = (unsigned char *)dst;
    const unsigned char *s = (const unsigned char *)src;
    if (d <= s || d >= s + n) {
        return memcpy(dst, src, n);
    }
    while (n--) { /* overlapping with the destination above: copy from the end */
        d[n] = s[n];
    }
    return dst;
}

void *memset(void *dst, int value, size_t n) {
    void *d = dst;
    __asm__ volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return dst;
}

int memcmp(const void *a, const void *b, size_t n) {
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    for (size_t i = 0; i < n; i++) {
        if (p[i] != q[i]) {
            return p[i] < q[i] ? -1 : 1;
        }
    }
    return 0;
}
}

#endif
