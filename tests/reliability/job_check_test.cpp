// The judgement of job output that the fuzzer relies on: a table of printed lines, each
// accepted or refused for the stated reason.
#include "standin/standin.h"
#include "tests/reliability/job_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The literal start of the object's own errors, joined to each message below. A line with another
// name after "error: ", such as buffer~, does not match it and is refused as another object's.
const std::string E = "error: crestsync~: ";

struct case_t {
    std::vector<std::string> lines;
    int jobs;
    const char *refusal; /* "" when the lines are accepted; else part of the reason */
};

TEST(JobCheck, JudgesTheLinesOfJobs) {
    standin_init();
    standin_wavestore_new("jc_store", 3, 4, 1, 48000.0);
    standin_buffer_new("jc_buffer", 4, 1, 48000.0f);
    // jc_none is never made, so its snapshot is of a name without a buffer. One snapshot serves
    // every case, because the loop only judges strings and changes no buffer.
    std::vector<buffer_snapshot> before = snapshot_buffers({"jc_store", "jc_buffer", "jc_none"});
    const std::vector<case_t> cases = {
        {{"bang"}, 1, ""},
        {{"warning: crestsync~: sample rates do not match for all source buffers", "bang"}, 1, ""},
        {{E + "no buffers specified"}, 1, ""},
        {{E + "buffer jc_none has zero length "}, 1, ""},
        {{E + "no buffer of name jc_store", E + "not enough room in buffer jc_buffer"}, 1, ""},
        {{"bang", "bang"}, 2, ""},
        {{"bang", E + "no buffers specified"}, 2, ""},
        {{}, 1, "0 bangs"},
        {{E + "no buffers specified", "bang"}, 1, "bangs after"},
        {{E + "no buffer of name jc_none", E + "no buffer of name jc_none"}, 1, "errors on"},
        {{E + "buffer jc_buffer is not valid", "bang"}, 1, "bangs after"},
        {{"fault: jc_buffer inuse 1 after the deferred queue ran"}, 1, "fault line"},
        {{E + "could not frobnicate"}, 1, "unknown message"},
        {{"warning: crestsync~: odd"}, 1, "unknown warning"},
        {{"error: buffer~: cannot hold 9 frames", "bang"}, 1, "another object"},
        {{"bang", "bang", "bang"}, 2, "3 bangs from 2 jobs"},
        {{"bang"}, 2, "2 jobs but only"},
    };
    for (const case_t &c : cases) {
        std::string verdict = check_job_lines(c.lines, c.jobs, before);
        // Brackets keep an empty list and trailing spaces visible in the failure message, as in
        // "has zero length ".
        std::string printed;
        for (const std::string &line : c.lines)
            printed += "[" + line + "] ";
        // Acceptance needs an exact comparison: find("") succeeds at position 0 in any verdict, so
        // the search below would pass a refusal too.
        if (!*c.refusal)
            EXPECT_EQ(verdict, "") << printed;
        else
            EXPECT_NE(verdict.find(c.refusal), std::string::npos)
                << printed << "gave \"" << verdict << "\"";
    }
    standin_unbind("jc_store");
    standin_unbind("jc_buffer");
}

TEST(JobCheck, AnEndingThatKeepsEverythingComparesEveryByteAndField) {
    standin_init();
    host_object *b = standin_buffer_new("jc_kept", 3, 2, 44100.0f);
    const std::vector<std::string> kept = {
        E + "buffer jc_kept is not long enough to complete write (no buffers altered)"};
    // The message claims that no buffer was altered, so the verdict depends on this snapshot as
    // well as on the line.
    std::vector<buffer_snapshot> before = snapshot_buffers({"jc_kept"});
    EXPECT_EQ(check_job_lines(kept, 1, before), "");
    // Channel 1, frame 2 is the last of 3 * 2 = 6 float samples, index 5, at bytes 20 to 23. As a
    // little-endian float 0.5 is 00 00 00 3f, so against silence only byte 23 differs.
    standin_set_sample(b, 1, 2, 0.5);
    EXPECT_NE(check_job_lines(kept, 1, before).find("jc_kept: sample byte 23"), std::string::npos);
    // Taken again so that the sample just written counts as kept and the valid field is the only
    // difference left.
    before = snapshot_buffers({"jc_kept"});
    standin_set_valid(b, 0);
    EXPECT_NE(check_job_lines(kept, 1, before).find("jc_kept: valid changed"), std::string::npos);
    standin_unbind("jc_kept");
}
} // namespace
