/* The processor question asked once at load: does it have SSE2? */
#ifndef CRESTSYNC_BUFFERS_CPU_FEATURES_H
#define CRESTSYNC_BUFFERS_CPU_FEATURES_H

#include <stdint.h>

/* One processor identification query: regs receives EAX, EBX, ECX, EDX of `leaf`, sub-leaf
 * 0. */
typedef void (*cpuid_query)(uint32_t leaf, uint32_t regs[4]);

/* The query of this processor; on a build for a processor without the instruction it
 * answers zeros, so no feature is claimed. */
void cpuid_native(uint32_t leaf, uint32_t regs[4]);

/* 1 when `query` reports SSE2 (leaf 1, EDX bit 26), else 0. Leaf 1 is asked only when the
 * highest basic leaf from leaf 0, taken as signed, is above 0. */
int32_t cpu_has_sse2(cpuid_query query);

#endif
