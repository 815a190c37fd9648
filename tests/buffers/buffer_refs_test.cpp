/* Buffer references against the stand-in's objects: the name-level queries and their
 * messages, on either host. */
#include "engine_test_support.h"

#include <stdint.h>

namespace {

class BufferRefs : public EngineTest {};

// Each name goes through all four queries, which together may post at most one message. An invalid
// buffer still tells its rate (22050) but has length 0; an empty one passes the check; an object
// of another kind is reported like an unbound name.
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
        EXPECT_EQ(buffer_get_length(owner, name), c.length) << c.name;
        EXPECT_EQ(buffer_get_sample_rate(owner, name), c.rate) << c.name;
        EXPECT_EQ(buffer_check(name, owner), c.check) << c.name;
        EXPECT_EQ(buffer_check_usable(name, owner), 0) << c.name;
        if (c.message) {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0].substr(0, 7), "error: ") << lines[0];
            EXPECT_EQ(lines[0].substr(lines[0].size() - strlen(c.message)), c.message);
        } else {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << joined();
        }
        // No query may leave the valid buffer's in-use counter raised.
        EXPECT_EQ(standin_inuse(standin_bound("refs-ok")), 0) << c.name;
    }
    // A null name gives the same zeros as an unbound one but passes buffer_check without a
    // message.
    lines.clear();
    EXPECT_EQ(buffer_get_length(owner, nullptr), 0);
    EXPECT_EQ(buffer_get_sample_rate(owner, nullptr), 0.0);
    EXPECT_EQ(buffer_check(nullptr, owner), 0);
    EXPECT_EQ(buffer_check_usable(nullptr, owner), 0);
    EXPECT_TRUE(lines.empty());
}

// 0.1f widened to double is about 0.1000000015, not 0.1, so a rate that did not come from the
// stored float would fail here.
TEST_F(BufferRefs, BufferRateIsItsFloatWidened) {
    standin_buffer_new("refs-b", 1, 1, 0.1f);
    EXPECT_EQ(buffer_get_sample_rate(owner, gensym("refs-b")), (double)0.1f);
}

} // namespace
