/* Buffer references against the stand-in's objects: kinds, descriptions, the name-level
 * queries and their messages, the in-use counter, and the record words at the literal byte
 * offsets of the host (32-bit) or of the stand-in's documented layout (64-bit). */
#include "engine_test_support.h"

#include <stdint.h>

namespace {

class BufferRefs : public EngineTest {
  protected:
    host_object *reporter = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        reporter = standin_other_new("refs-reporter");
    }
};

TEST_F(BufferRefs, KindsAndResolve) {
    host_object *b = standin_buffer_new("refs-b", 4, 1, 48000);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT24, 4, 1, 48000);
    host_object *o = standin_other_new("refs-o");
    standin_unbind("refs-none");
    EXPECT_EQ(buffer_class_name(b), sym_buffer);
    EXPECT_EQ(buffer_class_name(w), sym_wavestore);
    EXPECT_NE(buffer_class_name(o), sym_buffer);
    EXPECT_NE(buffer_class_name(o), sym_wavestore);
    EXPECT_EQ(buffer_resolve(gensym("refs-b")), b);
    EXPECT_EQ(buffer_resolve(gensym("refs-w")), w);
    EXPECT_EQ(buffer_resolve(gensym("refs-o")), nullptr);
    EXPECT_EQ(buffer_resolve(gensym("refs-none")), nullptr);
    EXPECT_EQ(buffer_resolve(nullptr), nullptr);
}

TEST_F(BufferRefs, Descriptions) {
    host_object *b = standin_buffer_new("refs-b", 5, 3, 44100);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT24, 7, 2, 96000);
    buffer_info info;
    ASSERT_EQ(buffer_get_info(b, &info), 1);
    EXPECT_EQ(info.samples, standin_samples(b));
    EXPECT_EQ(info.frames, 5);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(info.format, FMT_FLOAT32);
    ASSERT_EQ(buffer_get_info(w, &info), 1);
    EXPECT_EQ(info.samples, standin_samples(w));
    EXPECT_EQ(info.frames, 7);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, FMT_INT24);

    standin_set_valid(w, 0);
    buffer_info untouched = {nullptr, -5, -6, -7};
    EXPECT_EQ(buffer_get_info(w, &untouched), 0);
    EXPECT_EQ(buffer_get_info(nullptr, &untouched), 0);
    EXPECT_EQ(untouched.samples, nullptr);
    EXPECT_EQ(untouched.frames, -5);
    EXPECT_EQ(untouched.channels, -6);
    EXPECT_EQ(untouched.format, -7);
}

TEST_F(BufferRefs, NameQueriesAndMessages) {
    standin_buffer_new("refs-ok", 9, 1, 48000);
    standin_set_valid(standin_buffer_new("refs-invalid", 9, 1, 22050), 0);
    standin_buffer_new("refs-empty", 0, 1, 32000);
    standin_other_new("refs-other");
    standin_unbind("refs-ghost");
    struct {
        const char *name;
        int32_t length;
        double rate;
        int32_t check;
        const char *message;
    } cases[] = {
        {"refs-ok", 9, 48000, 0, nullptr},
        {"refs-invalid", 0, 22050, 1, "buffer refs-invalid is not valid"},
        {"refs-empty", 0, 32000, 0, nullptr},
        {"refs-other", 0, 0.0, 1, "no buffer of name refs-other"},
        {"refs-ghost", 0, 0.0, 1, "no buffer of name refs-ghost"},
    };
    for (const auto &c : cases) {
        lines.clear();
        host_symbol *name = gensym(c.name);
        EXPECT_EQ(buffer_get_length(name), c.length) << c.name;
        EXPECT_EQ(buffer_get_sample_rate(name), c.rate) << c.name;
        EXPECT_EQ(buffer_check(name, reporter), c.check) << c.name;
        if (c.message) {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0].substr(0, 7), "error: ") << lines[0];
            EXPECT_EQ(lines[0].substr(lines[0].size() - strlen(c.message)), c.message);
        } else {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << joined();
        }
    }
    lines.clear();
    EXPECT_EQ(buffer_get_length(nullptr), 0);
    EXPECT_EQ(buffer_get_sample_rate(nullptr), 0.0);
    EXPECT_EQ(buffer_check(nullptr, reporter), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(BufferRefs, SampleRates) {
    standin_buffer_new("refs-b", 1, 1, 0.1f);
    standin_wavestore_new("refs-w", FMT_INT16, 1, 1, 44100.123456789);
    EXPECT_EQ(buffer_get_sample_rate(gensym("refs-b")), (double)0.1f);
    EXPECT_EQ(buffer_get_sample_rate(gensym("refs-w")), 44100.123456789);
}

TEST_F(BufferRefs, InuseCounterAtItsOffset) {
    host_object *b = standin_buffer_new("refs-b", 1, 1, 48000);
    host_object *w = standin_wavestore_new("refs-w", FMT_INT32, 1, 1, 48000);
    struct {
        host_object *object;
        int offset;
    } cases[] = {{b, B_INUSE}, {w, W_INUSE}};
    for (const auto &c : cases) {
        int32_t before = record_word<int32_t>(c.object, c.offset);
        buffer_inuse_increment(c.object);
        EXPECT_EQ(record_word<int32_t>(c.object, c.offset), before + 1);
        EXPECT_EQ(standin_inuse(c.object), before + 1);
        buffer_inuse_decrement(c.object);
        EXPECT_EQ(record_word<int32_t>(c.object, c.offset), before);
    }
}

/* Words poked at the literal offsets come back through the external's reads. */
TEST_F(BufferRefs, RecordWordsAtLiteralOffsets) {
    host_object *b = standin_buffer_new("refs-b", 2, 1, 48000);
    float fake_samples[12];
    void *own = record_word<void *>(b, B_SAMPLES);
    set_record_word<void *>(b, B_SAMPLES, fake_samples);
    set_record_word<int32_t>(b, B_FRAMES, 4);
    set_record_word<int32_t>(b, B_CHANNELS, 3);
    set_record_word<float>(b, B_RATE, 12345.5f);
    buffer_info info;
    ASSERT_EQ(buffer_get_info(b, &info), 1);
    EXPECT_EQ(info.samples, (void *)fake_samples);
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(buffer_get_sample_rate(gensym("refs-b")), 12345.5);
    set_record_word<int32_t>(b, B_VALID, 0);
    EXPECT_EQ(buffer_get_info(b, &info), 0);
    set_record_word<int32_t>(b, B_VALID, 1);
    set_record_word<void *>(b, B_SAMPLES, own);
    set_record_word<int32_t>(b, B_FRAMES, 2);
    set_record_word<int32_t>(b, B_CHANNELS, 1);

    host_object *w = standin_wavestore_new("refs-w", FMT_INT16, 2, 1, 48000);
    int32_t fake_words[6];
    own = record_word<void *>(w, W_SAMPLES);
    set_record_word<void *>(w, W_SAMPLES, fake_words);
    set_record_word<double>(w, W_RATE, 88200.25);
    set_record_word<int32_t>(w, W_FRAMES, 6);
    set_record_word<int32_t>(w, W_CHANNELS, 1);
    set_record_word<int32_t>(w, W_FORMAT, FMT_INT32);
    ASSERT_EQ(buffer_get_info(w, &info), 1);
    EXPECT_EQ(info.samples, (void *)fake_words);
    EXPECT_EQ(info.frames, 6);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, FMT_INT32);
    EXPECT_EQ(buffer_get_sample_rate(gensym("refs-w")), 88200.25);
    EXPECT_EQ(buffer_get_length(gensym("refs-w")), 6);
    set_record_word<int32_t>(w, W_VALID, 0);
    EXPECT_EQ(buffer_get_info(w, &info), 0);
    set_record_word<int32_t>(w, W_VALID, 1);
    set_record_word<void *>(w, W_SAMPLES, own);
    set_record_word<int32_t>(w, W_FRAMES, 2);
    set_record_word<int32_t>(w, W_FORMAT, FMT_INT16);
}

} // namespace
