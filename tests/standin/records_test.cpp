// The stand-in's records at the host's literal byte offsets (32-bit builds; the documented
// stand-in layout on 64-bit builds), the atoms (6 bytes on 32-bit builds of the 32-bit host's
// interface, 16 with the value at 8 on the 64-bit host's), the symbol record and the plain
// object header, the chain from an object to its class name, buffer~ messages and the in-use
// checks of the deferred queue.
#include "line_capture.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include <thread>

namespace {
/* The records both sides take from host/max_api.h, pinned here by number so that an error
 * there cannot cancel out: the symbol (name text, then bound object), the atom (16-bit tag,
 * then the value) and the plain object header (class word first). */
#if UINTPTR_MAX == 0xffffffffu
const size_t SYMBOL_SIZE = 8, SYMBOL_BOUND = 4, ATOM_SIZE = 6, ATOM_VALUE = 2, OBJECT_SIZE = 16;
#elif defined(CRESTSYNC_HOST_MAX64)
// With 8-byte pointers the symbol takes two of them, 16 bytes. The atom's value starts at 8, after
// the tag and its padding, which makes 16 in all.
const size_t SYMBOL_SIZE = 16, SYMBOL_BOUND = 8, ATOM_SIZE = 16, ATOM_VALUE = 8, OBJECT_SIZE = 32;
#else
// A 64-bit build of the 32-bit host's interface: the atom stays packed, so its 2-byte tag is
// followed directly by a value wide enough for an 8-byte pointer, 10 bytes in all.
const size_t SYMBOL_SIZE = 16, SYMBOL_BOUND = 8, ATOM_SIZE = 10, ATOM_VALUE = 2, OBJECT_SIZE = 32;
#endif
/* The atom's integer and float: 4 bytes each on the 32-bit host, 8 on the 64-bit one. */
#if defined(CRESTSYNC_HOST_MAX64)
typedef int64_t atom_integer;
typedef double atom_float;
#else
// These stay at 4 bytes on a 64-bit build of this interface too, although the pointers sharing
// their place in the atom grow to 8.
typedef int32_t atom_integer;
typedef float atom_float;
#endif

#if UINTPTR_MAX == 0xffffffffu
// How many bytes before the address in an object's first word the pointer to its class record
// lies.
const size_t CLASS_BACK = 16;
// Byte offsets from the start of a buffer~ object (B_) and, below, of a wavestore~ object (W_),
// for use with at and put.
const int B_VALID = 16, B_SAMPLES = 20, B_FRAMES = 24, B_CHANNELS = 28, B_RATE = 36, B_INUSE = 240;
// The rate is an 8-byte double at 44, running up to the frames at 52, so it is not aligned to its
// own size.
const int W_SAMPLES = 40, W_RATE = 44, W_FRAMES = 52, W_CHANNELS = 56, W_FORMAT = 60, W_VALID = 64,
          W_INUSE = 68;
#else
const size_t CLASS_BACK = 32;
// The valid word follows the 32-byte object header. The sample pointer is 8 bytes here, which
// moves the frames to 48.
const int B_VALID = 32, B_SAMPLES = 40, B_FRAMES = 48, B_CHANNELS = 52, B_RATE = 60, B_INUSE = 256;
// The 8-byte pointer at 48 and the double at 56 come first; from 64 on the fields are 4 bytes
// each, up to the in-use word at 80.
const int W_SAMPLES = 48, W_RATE = 56, W_FRAMES = 64, W_CHANNELS = 68, W_FORMAT = 72, W_VALID = 76,
          W_INUSE = 80;
#endif

// Copies the bytes out instead of casting the address, because a field need not be aligned for T.
// T has to be exactly as wide as the field, or neighbouring bytes are read with it.
template <typename T> T at(const void *obj, size_t offset) {
    T v;
    memcpy(&v, (const char *)obj + offset, sizeof v);
    return v;
}

// The counterpart of at: writes the field directly, with no host call and so with none of the
// host's checks.
template <typename T> void put(host_object *obj, int offset, T v) {
    memcpy((char *)obj + offset, &v, sizeof v);
}

// Follows three steps: the object's first word gives an address, the pointer CLASS_BACK bytes
// before that leads to the class record, and the record's first field is the name symbol. The
// result can be compared with gensym by address, since one name has one symbol.
host_symbol *class_name_by_chain(host_object *obj) {
    char *place = at<char *>(obj, 0);
    void *class_record;
    memcpy(&class_record, place - CLASS_BACK, sizeof class_record);
    host_symbol *name;
    memcpy(&name, class_record, sizeof name);
    return name;
}
} // namespace

TEST(Records, AtomTagThenValue) {
    EXPECT_EQ(offsetof(host_atom, w), ATOM_VALUE);
    EXPECT_EQ(sizeof(host_atom), ATOM_SIZE);
    // The total size does not show this: the value's place is as wide as its widest member, so a
    // wrong integer width could go unnoticed.
    EXPECT_EQ(sizeof(((host_atom *)nullptr)->w.l), sizeof(atom_integer));
    host_atom a;
    // Negative and too large for 16 bits, so a value cut short or read from the wrong offset does
    // not match.
    atom_setlong(&a, -123456789);
    EXPECT_EQ(at<int16_t>(&a, 0), HOST_ARG_LONG);
    EXPECT_EQ(at<atom_integer>(&a, ATOM_VALUE), -123456789);
    atom_setfloat(&a, 0.1);
    EXPECT_EQ(at<int16_t>(&a, 0), HOST_ARG_FLOAT);
    // 0.1 is not exact in binary, so the expected value is rounded to the atom's own float width
    // first.
    EXPECT_EQ(at<atom_float>(&a, ATOM_VALUE), (atom_float)0.1);
}

TEST(Records, SymbolAndObjectHeaderAtTheirOffsets) {
    line_capture capture;
    EXPECT_EQ(sizeof(host_symbol), SYMBOL_SIZE);
    EXPECT_EQ(offsetof(host_symbol, name), 0u);
    EXPECT_EQ(offsetof(host_symbol, bound), SYMBOL_BOUND);
    // Creating the buffer~ binds it to its name, and the gensym below must return that same symbol
    // record, now with the object in it.
    host_object *b = standin_buffer_new("rec_symbol", 1, 1, 48000);
    const host_symbol *s = gensym("rec_symbol");
    EXPECT_STREQ(at<const char *>(s, 0), "rec_symbol");
    EXPECT_EQ(at<host_object *>(s, SYMBOL_BOUND), b);
    // The symbol itself stays usable after this; only its bound object becomes null.
    standin_unbind("rec_symbol");
    EXPECT_EQ(at<host_object *>(s, SYMBOL_BOUND), nullptr);

    EXPECT_EQ(sizeof(host_object), OBJECT_SIZE);
    EXPECT_EQ(offsetof(host_object, class_table), 0u);
}

TEST(Records, BufferFieldsAtTheirOffsets) {
    line_capture capture;
    struct shape {
        int32_t frames, channels;
        // The shapes include no frames, and no channels with a rate of 0: the record must hold
        // such figures unchanged.
        float rate;
    } shapes[] = {{0, 1, 44100}, {1, 1, 48000}, {3, 2, 96000.5f}, {5, 0, 0}, {300, 4, 22050}};
    for (const shape &s : shapes) {
        host_object *b = standin_buffer_new("rec_b", s.frames, s.channels, s.rate);
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(testing::Message() << "frames " << s.frames << " channels " << s.channels);
        EXPECT_EQ(at<int32_t>(b, B_VALID), 1);
        EXPECT_EQ(at<void *>(b, B_SAMPLES), standin_samples(b));
        EXPECT_EQ(at<int32_t>(b, B_FRAMES), s.frames);
        EXPECT_EQ(at<int32_t>(b, B_CHANNELS), s.channels);
        EXPECT_EQ(at<float>(b, B_RATE), s.rate);
        EXPECT_EQ(at<int32_t>(b, B_INUSE), 0);
        // Written straight into memory, which proves that standin_inuse reads this very word. It
        // goes back to 0 before the name is used for the next buffer~.
        put<int32_t>(b, B_INUSE, 3);
        EXPECT_EQ(standin_inuse(b), 3);
        put<int32_t>(b, B_INUSE, 0);
        standin_set_valid(b, 0);
        EXPECT_EQ(at<int32_t>(b, B_VALID), 0);
        EXPECT_EQ(class_name_by_chain(b), gensym("buffer~"));
    }
    standin_unbind("rec_b");
    EXPECT_EQ(gensym("rec_b")->bound, nullptr);
}

TEST(Records, WavestoreFieldsAtTheirOffsets) {
    line_capture capture;
    // The record keeps whatever format number it is given, -1 included; creation does not refuse
    // or change it.
    const int32_t formats[] = {0, 2, 3, 4, 1, 7, -1};
    for (int32_t format : formats) {
        // The rate differs from format to format, so a record left over from the previous round
        // would not match.
        double rate = 44100.25 + format;
        host_object *w = standin_wavestore_new("rec_w", format, 4, 3, rate);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(testing::Message() << "format " << format);
        EXPECT_EQ(at<void *>(w, W_SAMPLES), standin_samples(w));
        EXPECT_EQ(at<double>(w, W_RATE), rate); /* unaligned on 32-bit */
        EXPECT_EQ(at<int32_t>(w, W_FRAMES), 4);
        EXPECT_EQ(at<int32_t>(w, W_CHANNELS), 3);
        EXPECT_EQ(at<int32_t>(w, W_FORMAT), format);
        EXPECT_EQ(at<int32_t>(w, W_VALID), 1);
        EXPECT_EQ(at<int32_t>(w, W_INUSE), 0);
        put<int32_t>(w, W_INUSE, 2);
        EXPECT_EQ(standin_inuse(w), 2);
        put<int32_t>(w, W_INUSE, 0);
        EXPECT_EQ(class_name_by_chain(w), gensym("wavestore~"));
    }
    standin_unbind("rec_w");
}

TEST(Records, ClassNameChainOfEveryKind) {
    line_capture capture;
    EXPECT_EQ(class_name_by_chain(standin_buffer_new("chain_b", 1, 1, 1)), gensym("buffer~"));
    EXPECT_EQ(class_name_by_chain(standin_wavestore_new("chain_w", 0, 1, 1, 1)),
              gensym("wavestore~"));
    // An object of a third class, bound to its name like the others, for code that must tell it
    // from both sample holders.
    host_object *other = standin_other_new("chain_o");
    EXPECT_EQ(class_name_by_chain(other), gensym("coll"));
    EXPECT_EQ(gensym("chain_o")->bound, other);
}

TEST(Records, IntegerSamplesStoredInTheirFormat) {
    line_capture capture;
    host_object *w24 = standin_wavestore_new("int24", 3, 4, 1, 48000);
    // The lowest and highest 24-bit values, then 1 and -1. Each takes three bytes with the lowest
    // first: -8388608 is 00 00 80 and -1 is ff ff ff.
    const double values[] = {-8388608, 8388607, 1, -1};
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(standin_set_sample(w24, 0, i, values[i]), 0);
    const unsigned char expected[] = {0x00, 0x00, 0x80, 0xff, 0xff, 0x7f,
                                      0x01, 0x00, 0x00, 0xff, 0xff, 0xff};
    EXPECT_EQ(memcmp(standin_samples(w24), expected, sizeof expected), 0);
    // The result 2 means that the format cannot hold the value: 8388608 is one past the highest,
    // and 0.5 is not a whole number.
    EXPECT_EQ(standin_set_sample(w24, 0, 0, 8388608), 2);
    EXPECT_EQ(standin_set_sample(w24, 0, 0, 0.5), 2);
    // The result 1 means that the place does not exist: frame 4 of four counted from 0, then
    // channel 1 of a mono object.
    EXPECT_EQ(standin_set_sample(w24, 0, 4, 0), 1);
    EXPECT_EQ(standin_set_sample(w24, 1, 0, 0), 1);
    host_object *w16 = standin_wavestore_new("int16", 2, 2, 2, 48000);
    // Samples are interleaved, so channel 1 of frame 1 with two channels is at index 1 * 2 + 1 =
    // 3.
    EXPECT_EQ(standin_set_sample(w16, 1, 1, -32768), 0);
    EXPECT_EQ(((int16_t *)standin_samples(w16))[3], -32768);
    EXPECT_EQ(standin_set_sample(w16, 0, 0, 32768), 2);
}

TEST(Records, SizeinsampsKeepsWhatFitsAndZeroesTheRest) {
    line_capture capture;
    // Sizes on both sides of the four frames the buffer~ starts with: emptied, shortened,
    // unchanged and lengthened.
    for (int32_t frames : {0, 1, 3, 4, 5, 9}) {
        host_object *b = standin_buffer_new("grow", 4, 2, 48000);
        float *old = (float *)standin_samples(b);
        // Numbered from 1, so that a kept sample cannot be mistaken for a zeroed one.
        for (int i = 0; i < 8; i++)
            old[i] = (float)(i + 1);
        host_atom n;
        atom_setlong(&n, frames);
        object_method_typed(b, gensym("sizeinsamps"), 1, &n, nullptr);
        ASSERT_EQ(standin_frames(b), frames);
        ASSERT_EQ(standin_channels(b), 2);
        // The pointer is fetched again, because a resize may move the samples; old must not be
        // used after it.
        const float *now = (const float *)standin_samples(b);
        // Four frames of two channels are eight samples. With 5 frames, indexes 0 to 7 keep 1 to
        // 8, and indexes 8 and 9 are zero.
        for (int i = 0; i < frames * 2; i++)
            ASSERT_EQ(now[i], i < 8 ? (float)(i + 1) : 0.0f)
                << "frames " << frames << " index " << i;
    }
    /* On a 64-bit host a mono buffer~ takes the longest target the module may write (two of
       the longest read channels it takes, less one frame), past 2^28 frames. */
    if (sizeof(size_t) >= 8) {
        host_object *big = standin_buffer_new("big", 1, 1, 48000);
        host_atom n;
        // Comes to 2 * 268435455 - 1 = 536870909 frames, about 2 GiB of float samples.
        atom_setlong(&n, 2 * (0xFFFFFFFFll / 16) - 1);
        object_method_typed(big, gensym("sizeinsamps"), 1, &n, nullptr);
        EXPECT_EQ(standin_frames(big), 2 * (0xFFFFFFFFll / 16) - 1);
        // Back to one frame, so that those samples are not kept for the rest of the run.
        atom_setlong(&n, 1);
        object_method_typed(big, gensym("sizeinsamps"), 1, &n, nullptr);
    }
    host_object *b = standin_buffer_new("grow", 1, 1, 48000);
    host_atom r;
    atom_setfloat(&r, 44100.7);
    object_method_typed(b, gensym("sr"), 1, &r, nullptr);
    // The buffer~ keeps its rate as a float, so the expected value is 44100.7 rounded to float and
    // then widened.
    EXPECT_EQ(standin_rate(b), (double)44100.7f);
    object_method_typed(b, gensym("dirty"), 0, nullptr, nullptr);
    object_method_typed(b, gensym("dirty"), 0, nullptr, nullptr);
    // Every dirty message counts, even with no change to the samples between two of them.
    EXPECT_EQ(standin_dirty_count(b), 2);
    // None of these resizes happened under a claim and no trace was set, so nothing may have been
    // printed.
    EXPECT_TRUE(capture.lines.empty());
}

TEST(Records, QuirksChangeWhatAResizeDoes) {
    line_capture capture;
    host_atom n;
    atom_setlong(&n, 10);
    host_object *ignoring = standin_buffer_new("ignoring", 4, 1, 48000);
    standin_set_quirk(ignoring, STANDIN_QUIRK_IGNORE_RESIZE);
    object_method_typed(ignoring, gensym("sizeinsamps"), 1, &n, nullptr);
    // The message is accepted and the object stays valid, so a caller learns that nothing was
    // resized only by reading the frames again.
    EXPECT_EQ(standin_frames(ignoring), 4);
    EXPECT_EQ(standin_valid(ignoring), 1);
    host_object *invalid = standin_buffer_new("invalid", 4, 1, 48000);
    standin_set_quirk(invalid, STANDIN_QUIRK_INVALID_AFTER_RESIZE);
    object_method_typed(invalid, gensym("sizeinsamps"), 1, &n, nullptr);
    // The opposite case: the frames are as asked, so a caller that checks only them would miss
    // that the object is no longer valid.
    EXPECT_EQ(standin_frames(invalid), 10);
    EXPECT_EQ(standin_valid(invalid), 0);
}

namespace {
// The jobs below are queued with a null object, so the test puts the buffer~ here before it calls
// defer.
host_object *job_target;
// Raises the in-use word and leaves it raised, as a job that forgets its release would.
void raise_inuse_job(host_object *, host_symbol *, host_defer_count, host_atom *) {
    __atomic_add_fetch((int32_t *)((char *)job_target + B_INUSE), 1, __ATOMIC_SEQ_CST);
}
// The count is back at 0 when the job ends, so the resize is the only fault left to report.
void resize_while_held_job(host_object *, host_symbol *, host_defer_count, host_atom *) {
    __atomic_add_fetch((int32_t *)((char *)job_target + B_INUSE), 1, __ATOMIC_SEQ_CST);
    host_atom n;
    atom_setlong(&n, 2);
    object_method_typed(job_target, gensym("sizeinsamps"), 1, &n, nullptr);
    __atomic_sub_fetch((int32_t *)((char *)job_target + B_INUSE), 1, __ATOMIC_SEQ_CST);
}
// Resizes before the claim and sends sr and dirty during it, so the traced counts differ: 0, 1, 1.
// The one atom serves twice, since each setter writes the tag as well as the value.
void trace_job(host_object *, host_symbol *, host_defer_count, host_atom *) {
    host_atom n;
    atom_setlong(&n, 300);
    object_method_typed(job_target, gensym("sizeinsamps"), 1, &n, nullptr);
    __atomic_add_fetch((int32_t *)((char *)job_target + B_INUSE), 1, __ATOMIC_SEQ_CST);
    atom_setfloat(&n, 48000);
    object_method_typed(job_target, gensym("sr"), 1, &n, nullptr);
    object_method_typed(job_target, gensym("dirty"), 0, nullptr, nullptr);
    __atomic_sub_fetch((int32_t *)((char *)job_target + B_INUSE), 1, __ATOMIC_SEQ_CST);
}
} // namespace

TEST(Records, FaultsOfTheInUseCounter) {
    line_capture capture;
    job_target = standin_buffer_new("ir1", 4, 1, 48000);
    defer(nullptr, raise_inuse_job, gensym("align"), 0, nullptr);
    standin_run_queue();
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "fault: ir1 inuse 1 after the deferred queue ran");
    capture.lines.clear();
    // A new buffer~ under the same name starts with an in-use count of 0, so the claim left by the
    // first job does not cause another fault here.
    job_target = standin_buffer_new("ir1", 4, 1, 48000);
    defer(nullptr, resize_while_held_job, gensym("align"), 0, nullptr);
    standin_run_queue();
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "fault: ir1 resized while inuse 1");
}

TEST(Records, TraceShowsEveryMessageWithTheCounter) {
    line_capture capture;
    job_target = standin_buffer_new("ir1", 4, 1, 48000);
    standin_set_trace(job_target, 1);
    defer(nullptr, trace_job, gensym("align"), 0, nullptr);
    standin_run_queue();
    // Each line shows the count at the moment its message arrived, not the one at the end of the
    // job. The rate is printed without decimals.
    const std::vector<std::string> expected = {
        "ir1 <- sizeinsamps 300 (inuse 0)", "ir1 <- sr 48000 (inuse 1)", "ir1 <- dirty (inuse 1)"};
    EXPECT_EQ(capture.lines, expected);
}

TEST(Records, HostOperationsOffTheMainThreadAreFaults) {
    line_capture capture;
    host_object *b = standin_buffer_new("ir1", 4, 1, 48000);
    // object_error gives its fault line and still prints its own text. gensym adds no line,
    // because it may be called from any thread.
    std::thread other([b]() {
        object_error(b, "text %s", "x");
        object_method_typed(b, gensym("dirty"), 0, nullptr, nullptr);
        gensym("fine anywhere");
    });
    // The sink appends to capture.lines from the other thread, so the lines are read only after
    // the join.
    other.join();
    const std::vector<std::string> expected = {
        "fault: object_error called off the main thread", "error: buffer~: text x",
        "fault: object_method_typed called off the main thread"};
    EXPECT_EQ(capture.lines, expected);
}
