/* Test helper: the four rounding modes a host may leave set, each set through the C runtime
 * in the x87 and (where the processor has SSE2) the SSE control word, flush-to-zero in the
 * SSE word, and both words read back, so that a test sees the mode in force and that a call
 * put the caller's words back. */
#ifndef CRESTSYNC_TESTS_ROUNDING_MODES_H
#define CRESTSYNC_TESTS_ROUNDING_MODES_H

#include "buffers/cpu_features.h"

#include <fenv.h>
#include <stdint.h>

#include <ostream>

/* `field`: the mode's code in the rounding field of both control words. */
struct rounding_mode_case {
    int mode;
    uint32_t field;
    const char *name;
};
const rounding_mode_case ROUNDING_MODES[] = {{FE_TONEAREST, 0, "to nearest"},
                                             {FE_DOWNWARD, 1, "downward"},
                                             {FE_UPWARD, 2, "upward"},
                                             {FE_TOWARDZERO, 3, "toward zero"}};

/* The x87 control word and the control fields of the SSE control and status word (0
 * without SSE2); its exception flags, bits 0-5, are left out, since arithmetic raises them. */
struct control_words {
    uint16_t x87;
    uint32_t sse;
    bool operator==(const control_words &other) const {
        return x87 == other.x87 && sse == other.sse;
    }
    uint32_t x87_rounding() const { return x87 >> 10 & 3u; }
    uint32_t sse_rounding() const { return sse >> 13 & 3u; }
};

inline std::ostream &operator<<(std::ostream &out, const control_words &words) {
    return out << std::hex << "x87 0x" << words.x87 << ", SSE 0x" << words.sse << std::dec;
}

inline control_words read_control_words() {
    static const int32_t sse2 = cpu_has_sse2(cpuid_native);
    control_words words = {0, 0};
    __asm__ __volatile__("fnstcw %0" : "=m"(words.x87));
    if (sse2) {
        __asm__ __volatile__("stmxcsr %0" : "=m"(words.sse));
        words.sse &= ~0x3fu;
    }
    return words;
}

/* With `on`: flush-to-zero and denormals-are-zero set in the SSE control word for the
 * scope's life, as a host may set them for its audio processing (nothing without SSE2). */
class flush_to_zero_scope {
  public:
    explicit flush_to_zero_scope(bool on) : on_(on && cpu_has_sse2(cpuid_native)) {
        if (!on_)
            return;
        __asm__ __volatile__("stmxcsr %0" : "=m"(saved_));
        const uint32_t flushing = saved_ | 0x8040u;
        __asm__ __volatile__("ldmxcsr %0" : : "m"(flushing));
    }
    ~flush_to_zero_scope() {
        if (on_)
            __asm__ __volatile__("ldmxcsr %0" : : "m"(saved_));
    }
    flush_to_zero_scope(const flush_to_zero_scope &) = delete;
    flush_to_zero_scope &operator=(const flush_to_zero_scope &) = delete;

  private:
    bool on_;
    uint32_t saved_ = 0;
};

/* A rounding mode for the scope's life; to nearest again at its end. */
class rounding_mode_scope {
  public:
    explicit rounding_mode_scope(int mode) {
        fesetround(mode);
        set_ = read_control_words();
    }
    ~rounding_mode_scope() { fesetround(FE_TONEAREST); }
    rounding_mode_scope(const rounding_mode_scope &) = delete;
    rounding_mode_scope &operator=(const rounding_mode_scope &) = delete;
    /* Both control words as the mode left them. */
    const control_words &words() const { return set_; }

  private:
    control_words set_;
};

#endif
