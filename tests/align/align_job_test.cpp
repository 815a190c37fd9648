/* The align job in the loaded module, driven through the stand-in: the allocations a job
 * makes, and requests whose memory cannot be computed in 32 bits. What a user sees of the
 * job is covered by the transcripts of tests/transcripts/engine. */
#include "driver/module_loader.h"
#include "standin/standin.h"
#include "tests/buffers/rounding_modes.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

#if UINTPTR_MAX == 0xffffffffu
const int B_FRAMES = 24;
#else
const int B_FRAMES = 48;
#endif

class AlignJob : public ::testing::Test {
  protected:
    std::vector<std::string> lines;
    host_object *instance = nullptr;

    static void collect(const char *line, void *ctx) {
        static_cast<std::vector<std::string> *>(ctx)->push_back(line);
    }
    static host_class *load_module() {
        static host_class *loaded = nullptr;
        if (!loaded) {
            standin_init();
            module_entry_fn entry = nullptr;
            char err[1024] = "";
            EXPECT_EQ(module_open(CRESTSYNC_MODULE_FILE, &entry, err, sizeof err), 0) << err;
            module_start(entry);
            loaded = standin_find_class(gensym("box"), gensym("crestsync~"));
        }
        return loaded;
    }
    void SetUp() override {
        host_class *c = load_module();
        ASSERT_NE(c, nullptr);
        instance = standin_instance_new(c, 0, nullptr);
        standin_set_line_sink(collect, &lines);
    }
    void TearDown() override {
        standin_set_line_sink(nullptr, nullptr);
        standin_instance_free(instance);
    }
    void run(const char *selector, const std::vector<const char *> &names) {
        std::vector<host_atom> atoms(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            atoms[i].type = HOST_ARG_SYM;
            atoms[i].w.s = gensym(names[i]);
        }
        lines.clear();
        standin_deliver(instance, gensym(selector), (int32_t)atoms.size(), atoms.data());
        standin_run_queue();
    }
    std::string joined() const {
        std::string all;
        for (const std::string &line : lines)
            all += line + "\n";
        return all;
    }
};

TEST_F(AlignJob, TwoAllocationsPerJobAllReturned) {
    host_object *a = standin_buffer_new("job-a", 300, 1, 48000);
    host_object *b = standin_buffer_new("job-b", 200, 2, 48000);
    standin_set_sample(a, 0, 10, 1.0);
    standin_set_sample(b, 0, 150, -1.0);
    for (const char *selector : {"align", "alignto"}) {
        const int64_t total = standin_alloc_total();
        const int64_t outstanding = standin_alloc_outstanding();
        run(selector, {"job-a", "job-b"});
        EXPECT_EQ(joined(), "bang\n") << selector;
        EXPECT_EQ(standin_alloc_total() - total, 2) << selector;
        EXPECT_EQ(standin_alloc_outstanding(), outstanding) << selector;
    }
}

TEST_F(AlignJob, MemoryBeyond32BitsIsRefused) {
    /* Frame counts poked into the records: the request is refused before any read. */
    struct {
        int buffers;
        int32_t frames;
    } cases[] = {
        {1, 1 << 28},       /* work block: 2^32 bytes */
        {3, (1 << 28) - 1}, /* sample block past 2^32 bytes */
        {9, (1 << 28) - 1}, /* sum of lengths past 2^31 - 1 */
        {2, INT32_MAX},     /* both */
    };
    for (const auto &c : cases) {
        std::vector<const char *> names;
        std::vector<host_object *> objects;
        static const char *const all[] = {"big0", "big1", "big2", "big3", "big4",
                                          "big5", "big6", "big7", "big8"};
        for (int i = 0; i < c.buffers; ++i) {
            host_object *b = standin_buffer_new(all[i], 4, 1, 48000);
            standin_set_sample(b, 0, 1, 0.5);
            memcpy((char *)b + B_FRAMES, &c.frames, 4);
            names.push_back(all[i]);
            objects.push_back(b);
        }
        const int64_t total = standin_alloc_total();
        run("align", names);
        EXPECT_EQ(joined(),
                  "error: crestsync~: could not allocate temporary memory for internal storage\n")
            << c.buffers << " x " << c.frames;
        EXPECT_EQ(standin_alloc_total(), total);
        const int32_t four = 4;
        for (host_object *b : objects) {
            memcpy((char *)b + B_FRAMES, &four, 4);
            EXPECT_EQ(standin_dirty_count(b), 0);
            EXPECT_EQ(((float *)standin_samples(b))[1], 0.5f);
        }
    }
}

TEST_F(AlignJob, PeaksOfLongSourcesAcrossBlockBounds) {
    /* Each source is aligned with a reference whose peak is at 5000; the source's new length
     * (its length + 5000 - its peak) shows the peak the job found. The placed values sit at
     * and around multiples of 2048, 1024 and 32 samples. */
    const int32_t frames = 4100, reference_peak = 5000;
    const double inf = INFINITY;
    struct {
        std::vector<std::pair<int32_t, double>> placed;
        int32_t expected;
    } cases[] = {
        {{{2047, 0.5}, {2048, -0.5}}, 2047}, /* a tie across a block bound */
        {{{2048, 0.5}, {4099, 0.5}}, 2048},
        {{{2047, NAN}, {2048, 0.25}, {3000, NAN}}, 2048},
        {{{1, -0.0}, {2049, -inf}, {4095, inf}}, 2049},
        {{{4099, 0.125}}, 4099},
        {{{2048, -0.0}}, 0}, /* zeros only */
        {{{1023, 0.5}, {1024, 0.75}, {2048, 0.75}}, 1024},
    };
    host_object *reference = standin_buffer_new("job-reference", reference_peak + 1, 1, 48000);
    for (const auto &c : cases) {
        standin_set_sample(reference, 0, reference_peak, 1.0);
        host_object *source = standin_buffer_new("job-source", frames, 1, 48000);
        for (int32_t k = 0; k < frames; ++k)
            standin_set_sample(source, 0, k, 0.0);
        std::string shown;
        for (const auto &p : c.placed) {
            ((float *)standin_samples(source))[p.first] = (float)p.second;
            shown += std::to_string(p.first) + ":" + std::to_string(p.second) + " ";
        }
        run("align", {"job-source", "job-reference"});
        EXPECT_EQ(joined(), "bang\n") << shown;
        EXPECT_EQ(standin_frames(source), frames + reference_peak - c.expected) << shown;
    }
}

TEST_F(AlignJob, TinyValuesKeptWhenTheCallerFlushesThem) {
    /* The host may run the job with the SSE unit flushing tiny values to zero; the job keeps
     * them, in the samples it moves and in the peak it finds. */
    const float tiny = 1e-39f, tinier = -2e-40f;
    for (bool flushing : {false, true}) {
        host_object *a = standin_buffer_new("job-tiny", 5, 1, 48000);
        standin_set_sample(a, 0, 2, 1.0);
        ((float *)standin_samples(a))[3] = tiny;
        ((float *)standin_samples(a))[4] = tinier;
        host_object *b = standin_buffer_new("job-tinies", 4, 1, 48000);
        ((float *)standin_samples(b))[1] = tinier;
        ((float *)standin_samples(b))[2] = tiny;
        {
            flush_to_zero_scope scope(flushing);
            run("align", {"job-tiny", "job-tinies"});
        }
        EXPECT_EQ(joined(), "bang\n") << "flushing " << flushing;
        /* job-tinies' peak is at 2, job-tiny's at 2: neither is shifted */
        ASSERT_EQ(standin_frames(a), 5) << "flushing " << flushing;
        ASSERT_EQ(standin_frames(b), 4) << "flushing " << flushing;
        EXPECT_EQ(((float *)standin_samples(a))[3], tiny) << "flushing " << flushing;
        EXPECT_EQ(((float *)standin_samples(a))[4], tinier) << "flushing " << flushing;
        EXPECT_EQ(((float *)standin_samples(b))[2], tiny) << "flushing " << flushing;
    }
}

} // namespace
