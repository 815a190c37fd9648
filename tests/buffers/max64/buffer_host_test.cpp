/* The 64-bit host's buffer access against the stand-in's buffer functions: a buffer~ found
 * through a reference that is freed with the operation, its samples reached only under a
 * claim, validity as whether a claim succeeds, the references' notifications passed on, and
 * a wavestore~, whose record this module cannot read, refused as source and as target. */
#include "buffers/buffer_host.h"
#include "buffers/channel_read.h"
#include "engine_test_support.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace {

class BufferHost : public EngineTest {};

TEST_F(BufferHost, ClaimsThroughTheLock) {
    host_object *b = standin_buffer_new("host-b", 5, 3, 44100);
    buffer_handle h;
    ASSERT_EQ(buffer_open(owner, gensym("host-b"), &h), BUFFER_KIND_BUFFER);
    EXPECT_EQ(h.object, b);
    EXPECT_NE(h.reference, nullptr);
    buffer_info info;
    ASSERT_EQ(buffer_get_info(&h, &info), 1);
    EXPECT_EQ(info.frames, 5);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(info.format, FMT_FLOAT32);
    EXPECT_EQ(standin_inuse(b), 0);
    EXPECT_EQ(buffer_is_valid(&h), 1);
    EXPECT_EQ(standin_inuse(b), 0);
    ASSERT_EQ(buffer_claim(&h, &info), 1);
    EXPECT_EQ(info.samples, standin_samples(b));
    EXPECT_EQ(standin_inuse(b), 1);
    buffer_release(&h);
    EXPECT_EQ(standin_inuse(b), 0);
    EXPECT_EQ(buffer_stored_rate(&h), 44100.0);
    buffer_close(&h);
    EXPECT_EQ(h.reference, nullptr);
    EXPECT_TRUE(lines.empty()) << joined();
}

TEST_F(BufferHost, InvalidWhenTheClaimFails) {
    host_object *b = standin_buffer_new("host-b", 5, 1, 48000);
    standin_set_valid(b, 0);
    buffer_handle h;
    ASSERT_EQ(buffer_open(owner, gensym("host-b"), &h), BUFFER_KIND_BUFFER);
    buffer_info untouched = {nullptr, -5, -6, -7};
    EXPECT_EQ(buffer_is_valid(&h), 0);
    EXPECT_EQ(buffer_get_info(&h, &untouched), 0);
    EXPECT_EQ(buffer_claim(&h, &untouched), 0);
    EXPECT_EQ(untouched.frames, -5);
    EXPECT_EQ(standin_inuse(b), 0);
    buffer_close(&h);
}

TEST_F(BufferHost, WavestoreIsNeitherReadNorWritten) {
    standin_wavestore_new("host-w", FMT_INT16, 4, 1, 48000);
    buffer_handle h;
    ASSERT_EQ(buffer_open(owner, gensym("host-w"), &h), BUFFER_KIND_WAVESTORE);
    buffer_info info;
    EXPECT_EQ(buffer_is_valid(&h), 1);
    EXPECT_EQ(buffer_get_info(&h, &info), 0);
    EXPECT_EQ(buffer_claim(&h, &info), 0);
    EXPECT_EQ(buffer_stored_rate(&h), 0.0);
    buffer_close(&h);

    EXPECT_EQ(buffer_check(gensym("host-w"), owner), 0);
    EXPECT_EQ(buffer_get_length(owner, gensym("host-w")), 0);
    float out[4] = {-1, -1, -1, -1};
    EXPECT_EQ(buffer_read_channel(owner, gensym("host-w"), 0, out, 4), 0);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_TRUE(lines.empty()) << joined();
    EXPECT_EQ(buffer_check_usable(gensym("host-w"), owner), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "error: engine-test-owner: cannot use wavestore~ host-w: this 64-bit "
                        "module reads and writes buffer~ objects only (no buffers altered)");
}

/* A job that opens a buffer, resizes it while the reference is held, and closes it. */
void resize_while_referenced(host_object *x, host_symbol *, host_defer_count, host_atom *) {
    buffer_handle h;
    buffer_open(x, gensym("host-b"), &h);
    host_atom frames, result;
    atom_setlong(&frames, 7);
    object_method_typed(h.object, gensym("sizeinsamps"), 1, &frames, &result);
    buffer_close(&h);
}

/* A job that leaves its reference open (closed by the test afterwards). */
buffer_handle kept;
void leave_reference(host_object *x, host_symbol *, host_defer_count, host_atom *) {
    buffer_open(x, gensym("host-b"), &kept);
}

host_err drop_notify(host_object *, host_symbol *, host_symbol *, void *, void *) {
    return 0;
}

/* A class of reference owners, with NOTIFY as its "notify" method when not null. */
host_class *owner_class(const char *name, host_method notify) {
    host_class *c =
        class_new(name, nullptr, nullptr, sizeof(host_object), nullptr, HOST_ARG_NOTHING);
    if (notify)
        class_addmethod(c, notify, "notify", HOST_ARG_CANT, HOST_ARG_NOTHING);
    return c;
}

/* Lines printed while a job runs, kept without allocating: the job's allocations are counted
 * (the test's own calls of the allocator are the host's too on Windows). */
char job_lines[512];
void keep_line(const char *line, void *) {
    size_t used = strlen(job_lines);
    snprintf(job_lines + used, sizeof job_lines - used, "%s\n", line);
}

TEST_F(BufferHost, NotificationsPassedOnAndReferencesFreed) {
    standin_buffer_new("host-b", 5, 1, 48000);
    /* Classes live as long as the host: made once and kept. */
    static host_class *silent = owner_class("engine-test-silent", (host_method)drop_notify);
    static host_class *deaf = owner_class("engine-test-deaf", nullptr);
    host_object *dropping = (host_object *)object_alloc(silent);
    host_object *without = (host_object *)object_alloc(deaf);
    struct {
        const char *what;
        host_object *x;
        host_deferred_fn job;
        const char *fault;
    } cases[] = {
        {"forwarding owner", owner, resize_while_referenced, nullptr},
        {"owner that drops it", dropping, resize_while_referenced,
         "fault: host-b: the owner of a reference did not pass \"buffer_modified\" on to "
         "buffer_ref_notify"},
        {"owner without notify", without, resize_while_referenced,
         "fault: host-b changed while referenced by an object without a notify method"},
        {"reference left open", owner, leave_reference,
         "fault: 1 buffer reference not freed by the end of a job"},
    };
    for (const auto &c : cases) {
        job_lines[0] = '\0';
        standin_set_line_sink(keep_line, nullptr);
        defer(c.x, c.job, gensym("align"), 0, nullptr);
        standin_run_queue();
        standin_set_line_sink(collect, &lines);
        EXPECT_EQ(std::string(job_lines), c.fault ? std::string(c.fault) + "\n" : "") << c.what;
    }
    buffer_close(&kept);
    standin_instance_free(dropping);
    standin_instance_free(without);
}

} // namespace
