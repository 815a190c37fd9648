/* SSE2 detection through the processor identification instruction, basic leaves only. */
#include "buffers/cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

// The SSE2 decision takes its registers through a function pointer, so it works over cpuid_native
// or any other query.
void cpuid_native(uint32_t leaf, uint32_t regs[4]) {
#if defined(__i386__) || defined(__x86_64__)
    unsigned int a, b, c, d;
    __cpuid_count(leaf, 0, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
#else
    (void)leaf;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

int32_t cpu_has_sse2(cpuid_query query) {
    uint32_t regs[4] = {0, 0, 0, 0};
    query(0, regs);
    if ((int32_t)regs[0] <= 0)
        return 0;
    query(1, regs);
    // For example, EDX 0x04000000 shifts down to 1; the mask drops bits 27 to 31.
    return (int32_t)((regs[3] >> 26) & 1u);
}
