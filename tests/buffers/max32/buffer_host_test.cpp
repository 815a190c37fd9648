/* The 32-bit host's buffer access against the stand-in's objects: kinds by the class-name
 * chain, descriptions, the in-use counter, the record words at the literal byte offsets of
 * the host (32-bit builds) or of the stand-in's documented layout (x86-64 Linux), and the
 * wavestore~ sources this host's module reads in every format. */
#include "buffers/buffer_host.h"
#include "buffers/channel_read.h"
#include "buffers/max32/record_access.h"
#include "engine_test_support.h"

#include <math.h>
#include <stdint.h>

namespace {

class BufferHost : public EngineTest {
  protected:
    /* The kind of what NAME leads to, and its description when valid (0 otherwise). */
    int32_t open_and_describe(const char *name, buffer_info *info, int32_t *valid) {
        // Left uninitialised, and described and closed whatever the kind, so buffer_open has to
        // fill it for a missing or null name too.
        buffer_handle h;
        int32_t kind = buffer_open(owner, name ? gensym(name) : nullptr, &h);
        *valid = buffer_get_info(&h, info);
        buffer_close(&h);
        return kind;
    }
};

TEST_F(BufferHost, KindsByClassName) {
    host_object *b = standin_buffer_new("refs-b", 4, 1, 48000);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT24, 4, 1, 48000);
    host_object *o = standin_other_new("refs-o");
    standin_unbind("refs-none");
    // Class names are symbols and are compared by pointer, which is why buffer_symbols_init has to
    // run first, in SetUp.
    EXPECT_EQ(buffer_class_name(b), sym_buffer);
    EXPECT_EQ(buffer_class_name(w), sym_wavestore);
    EXPECT_NE(buffer_class_name(o), sym_buffer);
    EXPECT_NE(buffer_class_name(o), sym_wavestore);
    struct {
        const char *name;
        int32_t kind;
        host_object *object;
    } cases[] = {{"refs-b", BUFFER_KIND_BUFFER, b},
                 {"refs-w", BUFFER_KIND_WAVESTORE, w},
                 {"refs-o", BUFFER_KIND_NONE, nullptr},
                 {"refs-none", BUFFER_KIND_NONE, nullptr},
                 {nullptr, BUFFER_KIND_NONE, nullptr}};
    for (const auto &c : cases) {
        buffer_handle h;
        EXPECT_EQ(buffer_open(owner, c.name ? gensym(c.name) : nullptr, &h), c.kind)
            << (c.name ? c.name : "(null)");
        // An object of another class must not stay in the handle: for refs-o the expected pointer
        // is null although the name leads to an object.
        EXPECT_EQ(h.object, c.object);
        buffer_close(&h);
    }
}

TEST_F(BufferHost, Descriptions) {
    // Frames and channels differ within each object and between the two, so swapped fields or a
    // description of the wrong object would show.
    host_object *b = standin_buffer_new("refs-b", 5, 3, 44100);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT24, 7, 2, 96000);
    buffer_info info;
    int32_t valid;
    open_and_describe("refs-b", &info, &valid);
    ASSERT_EQ(valid, 1);
    EXPECT_EQ(info.samples, standin_samples(b));
    EXPECT_EQ(info.frames, 5);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(info.format, FMT_FLOAT32);
    open_and_describe("refs-w", &info, &valid);
    ASSERT_EQ(valid, 1);
    EXPECT_EQ(info.samples, standin_samples(w));
    EXPECT_EQ(info.frames, 7);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, FMT_INT24);

    standin_set_valid(w, 0);
    // Unlike negative marks show that a failed buffer_get_info writes no field. The same struct
    // goes through both failures, an invalid object and a null name, before it is checked.
    buffer_info untouched = {nullptr, -5, -6, -7};
    open_and_describe("refs-w", &untouched, &valid);
    EXPECT_EQ(valid, 0);
    open_and_describe(nullptr, &untouched, &valid);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(untouched.samples, nullptr);
    EXPECT_EQ(untouched.frames, -5);
    EXPECT_EQ(untouched.channels, -6);
    EXPECT_EQ(untouched.format, -7);
}

TEST_F(BufferHost, WavestoreQueries) {
    // The rate has more digits than a float holds: near 44100 floats are 2^-8 apart, so passing it
    // through float would change it and fail the exact comparison.
    standin_wavestore_new("refs-w", FMT_INT16, 3, 1, 44100.123456789);
    EXPECT_EQ(buffer_get_sample_rate(owner, gensym("refs-w")), 44100.123456789);
    EXPECT_EQ(buffer_get_length(owner, gensym("refs-w")), 3);
    EXPECT_EQ(buffer_check(gensym("refs-w"), owner), 0);
    EXPECT_EQ(buffer_check_usable(gensym("refs-w"), owner), 0);
    // The checks must also be silent: a usable wavestore~ produces no output line.
    EXPECT_TRUE(lines.empty()) << joined();
}

TEST_F(BufferHost, ClaimRaisesTheInuseCounterAtItsOffset) {
    host_object *b = standin_buffer_new("refs-b", 1, 1, 48000);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT32, 1, 1, 48000);
    struct {
        const char *name;
        host_object *object;
        int offset;
    } cases[] = {{"refs-b", b, B_INUSE}, {"refs-w", w, W_INUSE}};
    for (const auto &c : cases) {
        // The starting count is read rather than taken as 0, so the test checks the change of one
        // up and one down.
        int32_t before = record_word<int32_t>(c.object, c.offset);
        buffer_handle h;
        buffer_open(owner, gensym(c.name), &h);
        buffer_info info;
        ASSERT_EQ(buffer_claim(&h, &info), 1);
        EXPECT_EQ(record_word<int32_t>(c.object, c.offset), before + 1);
        EXPECT_EQ(standin_inuse(c.object), before + 1);
        buffer_release(&h);
        EXPECT_EQ(record_word<int32_t>(c.object, c.offset), before);
        buffer_close(&h);
    }
}

/* Words poked at the literal offsets come back through the external's reads. */
TEST_F(BufferHost, RecordWordsAtLiteralOffsets) {
    host_object *b = standin_buffer_new("refs-b", 2, 1, 48000);
    // Twelve floats match the 4 frames of 3 channels poked below. Only the address is compared;
    // the contents are not read.
    float fake_samples[12];
    // Kept so that it can be put back: the poked pointer leads to a local array that ends with the
    // test, while the record may outlive it.
    void *own = record_word<void *>(b, B_SAMPLES);
    set_record_word<void *>(b, B_SAMPLES, fake_samples);
    set_record_word<int32_t>(b, B_FRAMES, 4);
    set_record_word<int32_t>(b, B_CHANNELS, 3);
    set_record_word<float>(b, B_RATE, 12345.5f);
    buffer_info info;
    int32_t valid;
    open_and_describe("refs-b", &info, &valid);
    ASSERT_EQ(valid, 1);
    EXPECT_EQ(info.samples, (void *)fake_samples);
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(buffer_get_sample_rate(owner, gensym("refs-b")), 12345.5);
    // Only the validity word changes while the others still describe a buffer with samples, so
    // this word alone must make the description fail.
    set_record_word<int32_t>(b, B_VALID, 0);
    open_and_describe("refs-b", &info, &valid);
    EXPECT_EQ(valid, 0);
    set_record_word<int32_t>(b, B_VALID, 1);
    set_record_word<void *>(b, B_SAMPLES, own);
    set_record_word<int32_t>(b, B_FRAMES, 2);
    set_record_word<int32_t>(b, B_CHANNELS, 1);

    host_object *w = standin_wavestore_new("refs-w", FMT_INT16, 2, 1, 48000);
    int32_t fake_words[6];
    own = record_word<void *>(w, W_SAMPLES);
    set_record_word<void *>(w, W_SAMPLES, fake_words);
    // The type argument sets how many bytes are written: the rate is an 8-byte double in this
    // record but a 4-byte float in the buffer~ record above. A float here would leave half of the
    // old value in place.
    set_record_word<double>(w, W_RATE, 88200.25);
    set_record_word<int32_t>(w, W_FRAMES, 6);
    set_record_word<int32_t>(w, W_CHANNELS, 1);
    // The store was made as 16-bit, so reading back the 32-bit code proves that the format comes
    // from this word.
    set_record_word<int32_t>(w, W_FORMAT, FMT_INT32);
    open_and_describe("refs-w", &info, &valid);
    ASSERT_EQ(valid, 1);
    EXPECT_EQ(info.samples, (void *)fake_words);
    EXPECT_EQ(info.frames, 6);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, FMT_INT32);
    EXPECT_EQ(buffer_get_sample_rate(owner, gensym("refs-w")), 88200.25);
    EXPECT_EQ(buffer_get_length(owner, gensym("refs-w")), 6);
    set_record_word<int32_t>(w, W_VALID, 0);
    open_and_describe("refs-w", &info, &valid);
    EXPECT_EQ(valid, 0);
    set_record_word<int32_t>(w, W_VALID, 1);
    set_record_word<void *>(w, W_SAMPLES, own);
    set_record_word<int32_t>(w, W_FRAMES, 2);
    set_record_word<int32_t>(w, W_FORMAT, FMT_INT16);
}

TEST_F(BufferHost, WavestoreSourcesInEveryFormat) {
    // Integer formats store raw integers and read back scaled by their full range, so 1 in 16 bits
    // gives 2^-15; floats come back unscaled, 3 as 3.0. The 32-bit value 16777217 is 2^24 + 1, one
    // bit too long for a float: the tie goes to 2^24, which scales to 2^-7.
    struct {
        int32_t format;
        double stored[3];
        float expected[3];
    } cases[] = {
        {FMT_INT16, {-32768, 32767, 1}, {-1.0f, 1.0f - ldexpf(1, -15), ldexpf(1, -15)}},
        {FMT_INT24, {-8388608, 8388607, -1}, {-1.0f, 1.0f - ldexpf(1, -23), -ldexpf(1, -23)}},
        {FMT_INT32, {2147483647.0, -2147483648.0, 16777217}, {1.0f, -1.0f, ldexpf(1, -7)}},
        {FMT_FLOAT32, {0.5, -0.25, 3}, {0.5f, -0.25f, 3.0f}},
    };
    for (const auto &c : cases) {
        /* Channel 0, frame 0 first: a 24-bit read there touches no byte in front. */
        host_object *w = standin_wavestore_new("read-w", c.format, 3, 2, 48000);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(standin_set_sample(w, 0, k, c.stored[k]), 0);
        float out[3];
        // The store has two channels and only channel 0 is set, so a read that ignored the stride
        // would take channel 1's sample for frame 1. The result is the number of frames read.
        ASSERT_EQ(buffer_read_channel(owner, gensym("read-w"), 0, out, 3), 3) << c.format;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out[k], c.expected[k]) << "format " << c.format << " frame " << k;
        EXPECT_EQ(standin_inuse(w), 0);
    }
}

} // namespace
