/* Channel write against the stand-in: results, what is stored and zeroed, the messages the
 * buffer receives (traced, with the in-use counter as each arrives), and the rounding of
 * the product under every mode a host may leave set. */
#include "buffers/channel_write.h"
#include "engine_test_support.h"
#include "rounding_modes.h"

#include <math.h>

#include <ios>

namespace {

class ChannelWrite : public EngineTest {
  protected:
    /* A traced two-channel buffer~ whose samples are 100 + element index. */
    host_object *make(const char *name, int32_t frames, int32_t channels = 2) {
        host_object *b = standin_buffer_new(name, frames, channels, 44100);
        float *samples = (float *)standin_samples(b);
        for (int32_t e = 0; e < frames * channels; ++e)
            samples[e] = 100.0f + (float)e;
        standin_set_trace(b, 1);
        return b;
    }
    float sample(host_object *b, int32_t frame, int32_t channel) {
        // Samples are interleaved: frame 2 of channel 1 in a two-channel buffer is element 5. The
        // pointer and the channel count are fetched anew on each call, so this also works after a
        // write that resized the buffer.
        return ((float *)standin_samples(b))[frame * standin_channels(b) + channel];
    }
};

// Each value is exact in float, so with a gain of 1.0 the stored samples can be compared for
// equality. The counts used with this array go up to 5; a larger one would read past its end.
const double VALUES[] = {0.5, -0.25, 1.0, 0.125, -1.0};

TEST_F(ChannelWrite, ResultsAndMessages) {
    // The trace column fixes the order of steps. sizeinsamps arrives with the counter at 0, before
    // the buffer is claimed, and is sent even when the length already fits; sr and dirty arrive at
    // 1, before the release. A rate of 0.0 or -0.0 sends no sr, while NaN does.
    struct {
        const char *what;
        int32_t frames;
        int32_t count;
        int32_t resize;
        double rate;
        int quirk;
        int32_t result;
        const char *trace;
    } cases[] = {
        {"exact, no resize", 5, 5, 0, 48000, 0, WRITE_OK,
         "w <- sr 48000 (inuse 1)\nw <- dirty (inuse 1)\n"},
        {"short, no resize", 4, 5, 0, 48000, 0, WRITE_NO_ROOM, ""},
        {"resize to the same length", 5, 5, 1, 0.0, 0, WRITE_OK,
         "w <- sizeinsamps 5 (inuse 0)\nw <- dirty (inuse 1)\n"},
        {"resize ignored", 3, 5, 1, 48000, STANDIN_QUIRK_IGNORE_RESIZE, WRITE_NO_ROOM,
         "w <- sizeinsamps 5 (inuse 0)\n"},
        {"invalid after resize", 3, 5, 1, 48000, STANDIN_QUIRK_INVALID_AFTER_RESIZE, WRITE_INVALID,
         "w <- sizeinsamps 5 (inuse 0)\n"},
        {"nan rate", 5, 5, 0, NAN, 0, WRITE_OK, "w <- sr nan (inuse 1)\nw <- dirty (inuse 1)\n"},
        {"negative zero rate", 5, 5, 0, -0.0, 0, WRITE_OK, "w <- dirty (inuse 1)\n"},
    };
    for (const auto &c : cases) {
        host_object *b = make("w", c.frames);
        if (c.quirk)
            standin_set_quirk(b, c.quirk);
        lines.clear();
        EXPECT_EQ(
            buffer_write_channel(owner, gensym("w"), VALUES, c.count, 0, c.resize, c.rate, 1.0),
            c.result)
            << c.what;
        EXPECT_EQ(joined(), c.trace) << c.what;
        // Checked after refusals too, so a path that returns early without releasing its claim
        // shows here.
        EXPECT_EQ(standin_inuse(b), 0) << c.what;
        if (c.result != WRITE_OK) { /* nothing stored */
            // The loop is bounded by the old length as well as the present one, because frames
            // added by a resize from 3 to 5 do not hold the prefill. Channel 0 of frame k is
            // element 2k, so frame 2 holds 104.
            for (int32_t k = 0; k < standin_frames(b) && k < c.frames; ++k)
                EXPECT_EQ(sample(b, k, 0), 100.0f + 2 * k) << c.what << " frame " << k;
        }
    }
}

TEST_F(ChannelWrite, RefusedTargetsReceiveNothing) {
    host_object *w = standin_wavestore_new("w-store", FMT_FLOAT32, 5, 1, 48000);
    // Traced like the buffers from make, so that a message sent to it would show up in lines.
    standin_set_trace(w, 1);
    host_object *invalid = make("w-invalid", 5);
    standin_set_valid(invalid, 0);
    standin_other_new("w-other");
    // Another test here makes a buffer under this name; unbinding it keeps the case independent of
    // which test ran earlier.
    standin_unbind("w-none");
    struct {
        const char *name;
        int32_t result;
    } cases[] = {{nullptr, WRITE_NO_BUFFER},
                 {"w-none", WRITE_NO_BUFFER},
                 {"w-other", WRITE_NO_BUFFER},
                 {"w-store", WRITE_NO_BUFFER},
                 {"w-invalid", WRITE_INVALID}};
    // Running each target with resize on as well shows that validity is tested before sizeinsamps
    // is sent: w-invalid must leave no line either.
    for (const auto &c : cases)
        for (int32_t resize : {0, 1})
            EXPECT_EQ(buffer_write_channel(owner, c.name ? gensym(c.name) : nullptr, VALUES, 5, 0,
                                           resize, 48000, 1.0),
                      c.result)
                << (c.name ? c.name : "(null)") << " resize " << resize;
    EXPECT_TRUE(lines.empty()) << joined();
    EXPECT_EQ(sample(invalid, 0, 0), 100.0f);
}

// With 0 channels there is nothing to wrap a channel number into, and a remainder by 0 is
// undefined, so the write must be refused whatever the channel or resize.
TEST_F(ChannelWrite, NoChannelsIsNoRoom) {
    host_object *b = standin_buffer_new("w-none", 5, 0, 48000);
    EXPECT_EQ(buffer_write_channel(owner, gensym("w-none"), VALUES, 5, 0, 0, 48000, 1.0),
              WRITE_NO_ROOM);
    EXPECT_EQ(buffer_write_channel(owner, gensym("w-none"), VALUES, 5, 1, 1, 48000, 1.0),
              WRITE_NO_ROOM);
    EXPECT_EQ(standin_inuse(b), 0);
}

TEST_F(ChannelWrite, ChannelWrapsAndZeroFill) {
    // The written column is the channel wrapped into 0 to channels - 1, also from below: 5 of 3
    // gives 2, and -4 of 3 gives 2, where the C++ remainder alone would be -1.
    struct {
        int32_t channels, channel, written, frames, count, resize;
    } cases[] = {
        {2, 3, 1, 5, 5, 0}, {2, 0, 0, 8, 5, 0},  {1, 3, 0, 5, 5, 0},
        {3, 4, 1, 7, 3, 0}, {2, 1, 1, 6, 0, 0},  {2, 2, 0, 8, 5, 1},
        {3, 5, 2, 2, 5, 1}, {2, -1, 1, 5, 5, 0}, {3, -4, 2, 6, 4, 0},
    };
    for (const auto &c : cases) {
        host_object *b = make("w", c.frames, c.channels);
        standin_set_trace(b, 0);
        ASSERT_EQ(
            buffer_write_channel(owner, gensym("w"), VALUES, c.count, c.channel, c.resize, 0, 1.0),
            WRITE_OK);
        const int32_t frames = standin_frames(b);
        EXPECT_EQ(frames, c.resize ? c.count : c.frames);
        for (int32_t k = 0; k < frames; ++k)
            for (int32_t ch = 0; ch < c.channels; ++ch) {
                float expected = 100.0f + (float)(k * c.channels + ch); /* untouched */
                // This test comes before the one for added frames because the written channel
                // holds values there too. In the case growing from 2 to 5 frames, frame 3 has
                // 0.125 in channel 2 and zero in the others.
                if (ch == c.written)
                    expected = k < c.count ? (float)VALUES[k] : 0.0f;
                else if (c.resize && k >= c.frames)
                    expected = 0.0f; /* frames the resize added */
                ASSERT_EQ(sample(b, k, ch), expected)
                    << "channels " << c.channels << " channel " << c.channel << " frame " << k
                    << " of " << ch;
            }
        // -0.0 compares equal to 0.0, so the equality above cannot see the sign of the fill.
        if (!c.resize && c.count < frames) {
            EXPECT_FALSE(signbit(sample(b, frames - 1, c.written))) << "zero is +0.0";
        }
    }
}

/* The product is rounded once to double and then to the nearest float, on every build and
 * whatever rounding or flushing the caller left set. The first pairs round differently when
 * the exact product goes straight to float, the next when it is rounded to the x87's 64-bit
 * significand first and then to double (twice to an even tie); the last are products
 * between float's subnormals. */
TEST_F(ChannelWrite, ProductRoundedThroughDouble) {
    // In the first pair the exact product is just under 1 + 2^-24 + 2^-53. Double rounds it down
    // to 1 + 2^-24, a tie for float that goes to the even 1.0; rounding straight to float would
    // give 1 + 2^-23.
    const struct {
        double value, gain;
        float expected;
    } cases[] = {
        {0x1.0000010000001p+0, 0x1.fffffffffffffp-1, 1.0f},
        {-0x1.0000010000001p+0, 0x1.fffffffffffffp-1, -1.0f},
        {0x1.0000000001ff9p+0, 0x1.000400fffe007p+0, 0x1.000402p+0f},
        {-0x1.0000000001ff9p+0, 0x1.000400fffe007p+0, -0x1.000402p+0f},
        {0x1.000400fffe007p-3, -0x1.0000000001ff9p+5, -0x1.000402p+2f},
        {0x1.00091000f49c9p+0, 0x1.34602e5735617p+0, 0x1.346b1ap+0f},
        {0x1.0007f1a096f22p+0, 0x1.07e3e2b1bab3cp+0, 0x1.07ec12p+0f},
        {0x1.8p-149, 1.0, 0x1p-148f},
        {-0x1.0000000001p-140, 0x1.0000000001p+0, -0x1p-140f},
    };
    for (const auto &m : ROUNDING_MODES)
        for (bool flush : {false, true})
            for (const auto &c : cases) {
                host_object *b = make("w", 1, 1);
                {
                    rounding_mode_scope mode(m.mode);
                    flush_to_zero_scope flushing(flush);
                    // Read after both scopes have changed the settings, so the write must put back
                    // what its caller had, not the defaults. The block ends before the sample is
                    // compared.
                    const control_words before = read_control_words();
                    ASSERT_EQ(
                        buffer_write_channel(owner, gensym("w"), &c.value, 1, 0, 0, 0, c.gain),
                        WRITE_OK);
                    ASSERT_EQ(read_control_words(), before) << "control words put back";
                }
                EXPECT_EQ(sample(b, 0, 0), c.expected)
                    << std::hexfloat << c.value << " * " << c.gain << " stored as "
                    << sample(b, 0, 0) << ", rounding " << m.name
                    << (flush ? ", flush to zero" : "");
            }
}

TEST_F(ChannelWrite, FloatsWidenedComeBackUnchanged) {
    // The words include subnormals and the largest finite float. Each float is exact in double, so
    // a gain of 1.0 must return every bit; comparing words rather than floats shows the sign and
    // the last significand bit.
    const uint32_t words[] = {0x00000001u, 0x807fffffu, 0x3f800001u, 0xc2f6e979u, 0x7f7fffffu};
    double values[5];
    for (int k = 0; k < 5; ++k) {
        float f;
        memcpy(&f, &words[k], 4);
        values[k] = f;
    }
    host_object *b = make("w", 5, 1);
    ASSERT_EQ(buffer_write_channel(owner, gensym("w"), values, 5, 0, 0, 0, 1.0), WRITE_OK);
    for (int k = 0; k < 5; ++k) {
        uint32_t got;
        memcpy(&got, (float *)standin_samples(b) + k, 4);
        EXPECT_EQ(got, words[k]) << "frame " << k;
    }
}

} // namespace
