// The 64-bit host's buffer functions as the stand-in gives them: claims counted in the in-use
// word, and the faults the host would never allow: a release without a claim, samples written
// while not claimed, a resize while claimed, an object that is no buffer~.
#include "host/max64/max_audio.h"
#include "tests/standin/line_capture.h"

#include <gtest/gtest.h>

namespace {
// Runs one small job per case through the deferred queue and compares the output lines exactly.
// The jobs are given a null object and work on target instead, so the loop sets it before each
// defer. Each case gets a new bf and bf-w and its own capture, so nothing carries over. Tracing is
// on for bf, which puts its messages among the faults in the order they happen.
host_object *target;

// The regular order: claim, write, mark dirty, release. The dirty message goes out before the
// release, so its trace line shows inuse 1; claiming and releasing print no line of their own.
void balanced(host_object *, host_symbol *, host_defer_count, host_atom *) {
    float *samples = buffer_locksamples(target);
    samples[0] = 0.5f;
    buffer_setdirty(target);
    buffer_unlocksamples(target);
}
void release_without_claim(host_object *, host_symbol *, host_defer_count, host_atom *) {
    buffer_unlocksamples(target);
}
// No claim follows the write, so the change has to be noticed by the time the queue has run.
void write_after_release(host_object *, host_symbol *, host_defer_count, host_atom *) {
    float *samples = buffer_locksamples(target);
    buffer_unlocksamples(target);
    samples[1] = 0.25f;
}
// Here a second claim follows the write. The change is still reported, and just once.
void write_between_claims(host_object *, host_symbol *, host_defer_count, host_atom *) {
    float *samples = buffer_locksamples(target);
    buffer_unlocksamples(target);
    samples[2] = 0.125f;
    buffer_locksamples(target);
    buffer_unlocksamples(target);
}
// The message is traced with its count first and the fault comes after it, both with inuse 1.
void resize_while_claimed(host_object *, host_symbol *, host_defer_count, host_atom *) {
    buffer_locksamples(target);
    host_atom frames;
    atom_setlong(&frames, 8);
    object_method_typed(target, gensym("sizeinsamps"), 1, &frames, nullptr);
    buffer_unlocksamples(target);
}
// The refused object gives null, so there is no claim to release.
void lock_a_wavestore(host_object *, host_symbol *, host_defer_count, host_atom *) {
    EXPECT_EQ(buffer_locksamples(standin_bound("bf-w")), nullptr);
}
} // namespace

TEST(BufferFunctions, ClaimsAndTheirFaults) {
    struct {
        const char *what;
        host_deferred_fn job;
        std::vector<std::string> lines;
    } cases[] = {
        {"balanced claim, written while held", balanced, {"bf <- dirty (inuse 1)"}},
        {"release without a claim", release_without_claim, {"fault: bf released without a claim"}},
        {"written after the release",
         write_after_release,
         {"fault: bf samples changed while not claimed"}},
        {"written between two claims",
         write_between_claims,
         {"fault: bf samples changed while not claimed"}},
        {"resized while claimed",
         resize_while_claimed,
         {"bf <- sizeinsamps 8 (inuse 1)", "fault: bf resized while inuse 1"}},
        {"a wavestore~ given",
         lock_a_wavestore,
         {"fault: buffer_locksamples given an object that is not a buffer~"}},
    };
    for (const auto &c : cases) {
        line_capture capture;
        target = standin_buffer_new("bf", 4, 1, 48000);
        standin_wavestore_new("bf-w", 2, 4, 1, 48000);
        standin_set_trace(target, 1);
        defer(nullptr, c.job, gensym("align"), 0, nullptr);
        standin_run_queue();
        EXPECT_EQ(capture.lines, c.lines) << c.what;
        // Holds for the release without a claim too: the count stays at 0 and does not go to -1.
        EXPECT_EQ(standin_inuse(target), 0) << c.what;
    }
    // The last case leaves its bf bound and does not resize it, so the figures are those it was
    // created with.
    EXPECT_EQ(buffer_getframecount(standin_bound("bf")), 4);
    EXPECT_EQ(buffer_getchannelcount(standin_bound("bf")), 1);
    EXPECT_EQ(buffer_getsamplerate(standin_bound("bf")), 48000.0);
}
