/* Channel read against the stand-in: what is read, what is refused (result 0 with the
 * output and the in-use counter untouched), and that samples arrive unchanged. */
#include "buffers/channel_read.h"
#include "engine_test_support.h"

#include <math.h>

namespace {

// Exactly representable as a float and used as no sample here, so a plain comparison shows whether
// an output slot was written.
const float SENTINEL = -123.0f;

class ChannelRead : public EngineTest {};

TEST_F(ChannelRead, Refusals) {
    standin_unbind("read-none");
    standin_other_new("read-other");
    standin_set_valid(standin_buffer_new("read-invalid", 4, 1, 48000), 0);
    standin_buffer_new("read-empty", 0, 1, 48000);
    // One frame more than the 8 the read is given room for; out has 9 slots so that a write just
    // past the room would show.
    standin_buffer_new("read-long", 9, 1, 48000);
    standin_wavestore_new("read-code1", 1, 4, 1, 48000);
    standin_wavestore_new("read-code5", 5, 4, 1, 48000);
    standin_buffer_new("read-stereo", 4, 2, 48000);
    standin_buffer_new("read-nochannels", 4, 0, 48000);
    struct {
        const char *name;
        int32_t channel;
    } cases[] = {{nullptr, 0},        {"read-none", 0},   {"read-other", 0},
                 {"read-invalid", 0}, {"read-empty", 0},  {"read-long", 0},
                 {"read-code1", 0},   {"read-code5", 0},  {"read-stereo", 2},
                 {"read-stereo", -1}, {"read-stereo", 3}, {"read-nochannels", 0}};
    for (const auto &c : cases) {
        host_symbol *name = c.name ? gensym(c.name) : nullptr;
        host_object *object = c.name ? standin_bound(c.name) : nullptr;
        // Only buffers and wavestores are asked for a counter: a null or unbound name gives no
        // object, and one of the other kind is left out.
        int32_t inuse = object && standin_kind(object) != STANDIN_OTHER ? standin_inuse(object) : 0;
        float out[9];
        for (float &value : out)
            value = SENTINEL;
        EXPECT_EQ(buffer_read_channel(owner, name, c.channel, out, 8), 0)
            << (c.name ? c.name : "(null)") << " channel " << c.channel;
        for (int k = 0; k < 9; ++k)
            ASSERT_EQ(out[k], SENTINEL) << (c.name ? c.name : "(null)") << " index " << k;
        if (object && standin_kind(object) != STANDIN_OTHER) {
            EXPECT_EQ(standin_inuse(object), inuse) << c.name;
        }
    }
    // Checked once after the loop because lines is not cleared between cases: none of the refusals
    // may post a message.
    EXPECT_TRUE(lines.empty()) << joined();
}

// A read is all or nothing: 5 frames into room for 4 gives 0 and writes nothing, rather than the
// first 4. With room for 8, slots 5 to 7 must keep the sentinel.
TEST_F(ChannelRead, FrameCountsAgainstRoom) {
    host_object *b = standin_buffer_new("read-b", 5, 1, 48000);
    for (int k = 0; k < 5; ++k)
        standin_set_sample(b, 0, k, k + 1);
    for (int32_t room : {4, 5, 8}) {
        float out[8];
        for (float &value : out)
            value = SENTINEL;
        int32_t expected = room >= 5 ? 5 : 0;
        EXPECT_EQ(buffer_read_channel(owner, gensym("read-b"), 0, out, room), expected) << room;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(out[k], k < expected ? (float)(k + 1) : SENTINEL) << room << " " << k;
        EXPECT_EQ(standin_inuse(b), 0);
    }
}

TEST_F(ChannelRead, BufferSamplesArriveUnchanged) {
    host_object *b = standin_buffer_new("read-b", 6, 2, 48000);
    const uint32_t words[6] = {0x7f800001u, 0xffc00000u, 0x80000000u,
                               0x00000001u, 0x7f7fffffu, 0x3eaaaaabu};
    float *samples = (float *)standin_samples(b);
    for (int k = 0; k < 6; ++k) {
        // Samples are interleaved, so frame k of channel 1 is at 2 * k + 1; the 99.0f beside it
        // would expose a read of the wrong channel. Bits are copied and later compared as integers
        // because NaN is unequal to itself and -0.0 equals 0.0, so a float comparison could not
        // show that they arrived unchanged.
        memcpy(&samples[2 * k + 1], &words[k], 4);
        samples[2 * k] = 99.0f;
    }
    float out[6];
    ASSERT_EQ(buffer_read_channel(owner, gensym("read-b"), 1, out, 6), 6);
    for (int k = 0; k < 6; ++k) {
        uint32_t got;
        memcpy(&got, &out[k], 4);
        EXPECT_EQ(got, words[k]) << "frame " << k;
    }
}

} // namespace
