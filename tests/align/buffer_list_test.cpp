/* Buffer list parsing against the stand-in's buffers: sizes and layouts, every message in
 * its order, long lists (beyond 128 entries and beyond 16-bit counts), the rate rule and
 * the guarded totals. */
#include "align/buffer_list.h"
#include "tests/buffers/engine_test_support.h"

#include <math.h>

#include <string>
#include <vector>

namespace {

// Holds everything parse_buffer_list hands back. The -1 starting values are ones no successful
// parse gives for a count or a length, so a test can tell an out-parameter that was left alone
// from one that was set to 0.
struct parse_result {
    int32_t count = -1;
    host_symbol *sources[MAX_BUFFERS] = {};
    host_symbol *targets[MAX_BUFFERS] = {};
    int32_t lengths[MAX_BUFFERS] = {};
    int32_t total_length = -1, max_length = -1;
    double sample_rate = -1;
};

// Each test builds a list in atoms with add and add_number, runs it through parse, and compares
// the returned tables and the posted text. parse empties lines but leaves atoms as they are, so a
// test with several lists must clear atoms itself.
class BufferList : public EngineTest {
  protected:
    host_object *reporter = nullptr;
    std::vector<host_atom> atoms;

    void SetUp() override {
        EngineTest::SetUp();
        reporter = standin_other_new("list-reporter");
    }
    void add(const char *name) {
        host_atom a;
        a.type = HOST_ARG_SYM;
        a.w.s = name ? gensym(name) : nullptr;
        atoms.push_back(a);
    }
    void add_number(host_long value) {
        host_atom a;
        a.type = HOST_ARG_LONG;
        a.w.l = value;
        atoms.push_back(a);
    }
    parse_result parse(int32_t is_align) { return parse(is_align, (host_long)atoms.size()); }
    /* The atoms passed with a count of the test's choosing. */
    parse_result parse(int32_t is_align, host_long argc) {
        parse_result r;
        lines.clear();
        r.count = parse_buffer_list(reporter, argc, atoms.data(), is_align, r.sources, r.targets,
                                    r.lengths, &r.total_length, &r.max_length, &r.sample_rate);
        return r;
    }
    /* The texts of the lines, without the "error: CLASS: " prefix. */
    std::string messages() const {
        std::string all;
        for (const std::string &line : lines) {
            // The text starts after the second ": ". In "error: X: no buffers specified" the first
            // is at 5, the search resumes at 7 and finds the second at 8, so the text is taken
            // from 10. Later colons stay in it, as in the message that names a wavestore~.
            size_t second = line.find(": ", line.find(": ") + 2);
            all += line.substr(0, line.find(':')) + " " + line.substr(second + 2) + "\n";
        }
        return all;
    }
};

// An alignto list is made of targets followed by as many sources, so an odd count such as 1 or 3
// leaves a target without a source and the whole list is refused.
TEST_F(BufferList, SizesOfTheList) {
    standin_buffer_new("l-a", 3, 1, 48000);
    /* A negative count (valid buffers behind it) is an empty list: nothing but the one
     * error is posted. */
    struct {
        int32_t is_align;
        int atoms;
        host_long argc;
        const char *message;
    } cases[] = {{1, 0, 0, "error no buffers specified\n"},
                 {0, 0, 0, "error no buffers specified\n"},
                 {0, 1, 1, "error target buffer with no matching input buffer\n"},
                 {0, 3, 3, "error target buffer with no matching input buffer\n"},
                 {1, 2, -1, "error no buffers specified\n"},
                 {0, 4, -2, "error no buffers specified\n"}};
    for (const auto &c : cases) {
        atoms.clear();
        for (int i = 0; i < c.atoms; ++i)
            add("l-a");
        parse_result r = parse(c.is_align, c.argc);
        EXPECT_EQ(r.count, 0) << "argc " << c.argc << ", align " << c.is_align;
        EXPECT_EQ(messages(), c.message) << "argc " << c.argc << ", align " << c.is_align;
        // The -1 set by parse_result must survive: an empty or odd list is turned away before the
        // total is written.
        EXPECT_EQ(r.total_length, -1) << "out-parameters untouched";
    }
}

// With align each name is both source and target; with alignto the first half of the list holds
// the targets and the second half the sources, paired by position. Lengths, total and maximum
// describe the sources only: 7 and 2 in the second list, not the 3 and 5 of its targets.
TEST_F(BufferList, AlignAndAlignToTables) {
    standin_buffer_new("l-a", 3, 1, 48000);
    standin_buffer_new("l-b", 5, 2, 48000);
    if (HOST_READS_WAVESTORES)
        standin_wavestore_new("l-s1", FMT_INT16, 7, 1, 48000);
    else
        standin_buffer_new("l-s1", 7, 1, 48000);
    standin_buffer_new("l-s2", 2, 1, 48000);
    add("l-a");
    add("l-b");
    parse_result r = parse(1);
    ASSERT_EQ(r.count, 2) << messages();
    EXPECT_EQ(r.targets[0], gensym("l-a"));
    EXPECT_EQ(r.sources[1], gensym("l-b"));
    EXPECT_EQ(r.lengths[1], 5);
    EXPECT_EQ(r.total_length, 8);
    EXPECT_EQ(r.max_length, 5);
    EXPECT_EQ(r.sample_rate, 48000.0);

    atoms.clear();
    add("l-a");
    add("l-b");
    add("l-s1");
    add("l-s2");
    r = parse(0);
    ASSERT_EQ(r.count, 2) << messages();
    EXPECT_EQ(r.targets[0], gensym("l-a"));
    EXPECT_EQ(r.targets[1], gensym("l-b"));
    EXPECT_EQ(r.sources[0], gensym("l-s1"));
    EXPECT_EQ(r.sources[1], gensym("l-s2"));
    EXPECT_EQ(r.lengths[0], 7);
    EXPECT_EQ(r.lengths[1], 2);
    EXPECT_EQ(r.total_length, 9);
    EXPECT_EQ(r.max_length, 7);
    EXPECT_TRUE(lines.empty()) << messages();
}

// An error ends the parse with count 0 and later entries go unreported, while a rate warning lets
// it go on: in the first case l-slow warns, the number then stops the parse, and l-ghost is never
// mentioned. For alignto either a target or a source can be the entry at fault.
TEST_F(BufferList, FirstProblemEndsTheParse) {
    standin_buffer_new("l-a", 3, 1, 48000);
    standin_buffer_new("l-slow", 3, 1, 44100);
    standin_buffer_new("l-empty", 0, 1, 48000);
    standin_set_valid(standin_buffer_new("l-invalid", 3, 1, 48000), 0);
    standin_unbind("l-ghost");
    struct {
        int32_t is_align;
        std::vector<const char *> names; /* "#" is a number */
        const char *messages;
    } cases[] = {
        {1,
         {"l-a", "l-slow", "#", "l-ghost"},
         "warning sample rates do not match for all source buffers\n"
         "error name of buffer expected, but number given\n"},
        {1, {"l-a", "l-ghost", "#"}, "error no buffer of name l-ghost\n"},
        {1, {"l-invalid"}, "error buffer l-invalid is not valid\n"},
        {1, {"l-empty", "l-a"}, "error buffer l-empty has zero length \n"},
        {0, {"l-a", "l-empty"}, "error buffer l-empty has zero length \n"},
        {0, {"l-a", "l-ghost"}, "error no buffer of name l-ghost\n"},
        {0, {"l-ghost", "l-a"}, "error no buffer of name l-ghost\n"},
        {0, {"#", "l-a"}, "error name of buffer expected, but number given\n"},
        /* a number as a source is looked up as the host's symbol for it (empty here) */
        {0, {"l-a", "#"}, "error no buffer of name \n"},
        /* no symbol at all: never read through, reported as a missing name */
        {0, {"l-a", nullptr}, "error name of buffer expected, but number given\n"},
        {0, {nullptr, "l-a"}, "error name of buffer expected, but number given\n"},
        {1, {nullptr}, "error name of buffer expected, but number given\n"},
    };
    for (const auto &c : cases) {
        atoms.clear();
        std::string shown = c.is_align ? "align" : "alignto";
        for (const char *name : c.names) {
            // The null test comes first because name[0] may not be read on a null entry.
            if (name && name[0] == '#')
                add_number(7);
            else
                add(name);
            shown += std::string(" ") + (name ? name : "(no symbol)");
        }
        parse_result r = parse(c.is_align);
        EXPECT_EQ(r.count, 0) << shown;
        EXPECT_EQ(messages(), c.messages) << shown;
    }
}

// The first rate that is not zero becomes the list's rate, and a mismatch only warns. A zero rate
// warns even in first place: three zeros give three warnings and a rate of 0, while a zero
// followed by 44100 gives one warning and 44100. A NaN in first place is kept as the rate, and
// with 48000 and NaN after it two warnings are expected.
TEST_F(BufferList, RateAgreement) {
    standin_buffer_new("l-A", 2, 1, 48000);
    standin_wavestore_new("l-A2", FMT_INT24, 2, 1, 48000.0);
    standin_buffer_new("l-B", 2, 1, 44100);
    standin_buffer_new("l-0", 2, 1, 0);
    standin_buffer_new("l-nan", 2, 1, NAN);
    const char *warning = "warning sample rates do not match for all source buffers\n";
    struct {
        std::vector<const char *> names;
        int warnings;
        double rate;
    } cases[] = {
        {{"l-A", "l-B", "l-B"}, 2, 48000},   {{"l-0", "l-B"}, 1, 44100},
        {{"l-0", "l-0", "l-0"}, 3, 0.0},     {{"l-A", "l-A2"}, 0, 48000},
        {{"l-nan", "l-A", "l-nan"}, 2, NAN}, {{"l-A", "l-nan"}, 1, 48000},
    };
    for (const auto &c : cases) {
        // Only the list with l-A2 holds a wavestore~, and it is in second place. Where wavestores
        // are not read, that list would be refused instead of parsed. The std::string makes this a
        // comparison of text, not of pointers.
        if (!HOST_READS_WAVESTORES && c.names[1] == std::string("l-A2"))
            continue;
        atoms.clear();
        for (const char *name : c.names)
            add(name);
        parse_result r = parse(1);
        ASSERT_EQ(r.count, (int32_t)c.names.size());
        std::string expected;
        for (int i = 0; i < c.warnings; ++i)
            expected += warning;
        EXPECT_EQ(messages(), expected) << c.names[0];
        // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
        if (isnan(c.rate))
            EXPECT_TRUE(isnan(r.sample_rate)) << r.sample_rate;
        else
            EXPECT_EQ(r.sample_rate, c.rate) << c.names[0];
    }
}

// The entries past MAX_BUFFERS name an unbound symbol, so a lookup there would post an error;
// empty lines show that they are skipped. The counts also catch a 16-bit cut: the 65540 atoms of
// 32770 pairs would become 4.
TEST_F(BufferList, LongListsKeepTheirFirstEntries) {
    standin_buffer_new("l-t", 2, 1, 48000);
    standin_buffer_new("l-s", 3, 1, 48000);
    standin_unbind("l-ghost");
    /* Past 128 entries, and past what a 16-bit count holds (2^15 and 2^16 + 4 atoms). */
    for (int32_t pairs : {130, 32768, 32770}) {
        for (int32_t is_align : {1, 0}) {
            atoms.clear();
            for (int32_t i = 0; i < pairs; ++i)
                add(i < MAX_BUFFERS ? "l-t" : "l-ghost");
            // The sources start after all the targets, at index pairs and not at MAX_BUFFERS. With
            // 130 pairs the sources that count are atoms 130 to 257, so the parser must halve the
            // full count before it limits it.
            if (!is_align)
                for (int32_t i = 0; i < pairs; ++i)
                    add(i < MAX_BUFFERS ? "l-s" : "l-ghost");
            parse_result r = parse(is_align);
            ASSERT_EQ(r.count, MAX_BUFFERS) << pairs << " align " << is_align << messages();
            EXPECT_TRUE(lines.empty()) << messages();
            EXPECT_EQ(r.sources[127], gensym(is_align ? "l-t" : "l-s"));
            EXPECT_EQ(r.total_length, MAX_BUFFERS * (is_align ? 2 : 3));
        }
    }
}

/* A wavestore~ source is read where the host's module can read it; a wavestore~ target passes
 * the parse there. Where the module takes no wavestore~, either is refused by name before
 * anything else of its entry is looked at. */
TEST_F(BufferList, WavestoreSources) {
    standin_buffer_new("l-a", 3, 1, 48000);
    // The rate differs from that of l-a, so a list that reads this object as a source also warns;
    // as a target it brings no warning, since only source rates are compared.
    standin_wavestore_new("l-w", FMT_INT16, 4, 1, 44100);
    standin_wavestore_new("l-w0", FMT_INT16, 0, 1, 48000);
    struct {
        int32_t is_align;
        std::vector<const char *> names;
        int32_t count; /* where wavestores are read */
        const char *messages;
        const char *refusal; /* where they are not */
    } cases[] = {
        {1,
         {"l-a", "l-w"},
         2,
         "warning sample rates do not match for all source buffers\n",
         "error cannot use wavestore~ l-w: this 64-bit module reads and writes buffer~ objects "
         "only (no buffers altered)\n"},
        {0,
         {"l-a", "l-a", "l-a", "l-w"},
         2,
         "warning sample rates do not match for all source buffers\n",
         "error cannot use wavestore~ l-w: this 64-bit module reads and writes buffer~ objects "
         "only (no buffers altered)\n"},
        {0,
         {"l-a", "l-a", "l-a", "l-w0"},
         0,
         "error buffer l-w0 has zero length \n",
         "error cannot use wavestore~ l-w0: this 64-bit module reads and writes buffer~ objects "
         "only (no buffers altered)\n"},
        /* a target: passed here, refused by the write where wavestores are taken */
        {0,
         {"l-w", "l-a"},
         1,
         "",
         "error cannot use wavestore~ l-w: this 64-bit module reads and writes buffer~ objects "
         "only (no buffers altered)\n"},
    };
    for (const auto &c : cases) {
        atoms.clear();
        std::string shown = c.is_align ? "align" : "alignto";
        for (const char *name : c.names) {
            add(name);
            shown += std::string(" ") + name;
        }
        parse_result r = parse(c.is_align);
        const bool refused_here = !HOST_READS_WAVESTORES && *c.refusal;
        EXPECT_EQ(r.count, refused_here ? 0 : c.count) << shown;
        EXPECT_EQ(messages(), refused_here ? c.refusal : c.messages) << shown;
    }
}

/* The atoms kept for a host whose defer takes fewer give the parse of the whole list. */
TEST_F(BufferList, KeptAtomsParseAsTheWholeList) {
    standin_buffer_new("l-t", 2, 1, 48000);
    standin_buffer_new("l-s", 3, 1, 48000);
    standin_unbind("l-ghost");
    // The counts sit around 2 * MAX_BUFFERS (255 to 258), around 2^15 and past 2^16. The odd ones
    // make alignto fail, and the kept atoms must then fail with the same message.
    for (int32_t argc : {0, 1, 2, 3, 255, 256, 257, 258, 32767, 32768, 65541, 65542}) {
        for (int32_t is_align : {1, 0}) {
            atoms.clear();
            const int32_t pairs = argc / 2;
            for (int32_t i = 0; i < argc; ++i) {
                // For alignto this is the position inside the atom's own half. With 258 atoms
                // there are 129 pairs: atom 128 is entry 128 and gets l-ghost, atom 129 is entry 0
                // of the sources. The 1 avoids a division by zero when a single atom makes pairs
                // 0.
                const int32_t entry = is_align ? i : i % (pairs ? pairs : 1);
                const bool source = !is_align && i >= pairs;
                add(entry >= MAX_BUFFERS ? "l-ghost" : source ? "l-s" : "l-t");
            }
            parse_result whole = parse(is_align);
            const std::string whole_messages = messages();
            // parse reads the atoms member, so the full list is copied away and atoms becomes the
            // room for the kept ones.
            std::vector<host_atom> all = atoms;
            atoms.assign(2 * MAX_BUFFERS, host_atom());
            const int32_t kept = buffer_list_keep(is_align, argc, all.data(), atoms.data());
            ASSERT_LE(kept, 2 * MAX_BUFFERS);
            // The count must be kept, not the size of atoms: whatever follows the kept atoms is
            // blank filler.
            parse_result part = parse(is_align, kept);
            EXPECT_EQ(part.count, whole.count) << argc << " align " << is_align;
            EXPECT_EQ(messages(), whole_messages) << argc << " align " << is_align;
            EXPECT_EQ(part.total_length, whole.total_length) << argc << " align " << is_align;
            for (int32_t i = 0; i < whole.count; ++i) {
                ASSERT_EQ(part.sources[i], whole.sources[i]) << argc << " entry " << i;
                ASSERT_EQ(part.targets[i], whole.targets[i]) << argc << " entry " << i;
            }
        }
    }
}

// The same buffer may be listed three times. Its record claims 2147483646 frames, so the true sum
// of 6442450938 does not fit and the total must stop at 2147483647, while the maximum remains
// exact.
TEST_F(BufferList, TotalBeyond32BitsIsKeptAtTheLargestCount) {
    host_object *b = standin_buffer_new("l-huge", 1, 1, 48000);
    set_record_word<int32_t>(b, B_FRAMES, INT32_MAX - 1);
    for (int i = 0; i < 3; ++i)
        add("l-huge");
    parse_result r = parse(1);
    // Put back before the assertions, since a failing ASSERT_EQ leaves the test at once and the
    // record would keep a frame count that its single frame of samples cannot back.
    set_record_word<int32_t>(b, B_FRAMES, 1);
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.total_length, INT32_MAX);
    EXPECT_EQ(r.max_length, INT32_MAX - 1);
}

} // namespace
