/* What the engine's unit tests share: the stand-in set up with the external's globals,
 * every output line captured, the object on whose behalf buffers are opened (with the
 * "notify" method the 64-bit host asks of it), and access to record words at literal byte
 * offsets. */
#ifndef CRESTSYNC_TESTS_ENGINE_TEST_SUPPORT_H
#define CRESTSYNC_TESTS_ENGINE_TEST_SUPPORT_H

#include "buffers/buffer_refs.h"
#include "standin/standin.h"
#if defined(CRESTSYNC_HOST_MAX64)
#include "buffers/max64/reference_notify.h"
#endif

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#if defined(CRESTSYNC_HOST_MAX64)
inline host_err engine_test_notify(host_object *x, host_symbol *s, host_symbol *msg, void *sender,
                                   void *data) {
    return buffer_forward_notify(x, s, msg, sender, data);
}
#endif

/* Whether this build's module reads wavestore~ sources: the 32-bit host's does, the 64-bit
 * host's refuses them (their record is not known there). */
#if defined(CRESTSYNC_HOST_MAX64)
const bool HOST_READS_WAVESTORES = false;
#else
const bool HOST_READS_WAVESTORES = true;
#endif

/* An object of a class of its own, as the instance that buffer operations are done for. */
inline host_object *engine_test_owner() {
    static host_object *owner = nullptr;
    if (!owner) {
        host_class *c = class_new("engine-test-owner", nullptr, nullptr, sizeof(host_object),
                                  nullptr, HOST_ARG_NOTHING);
#if defined(CRESTSYNC_HOST_MAX64)
        class_addmethod(c, (host_method)engine_test_notify, "notify", HOST_ARG_CANT,
                        HOST_ARG_NOTHING);
#endif
        owner = (host_object *)object_alloc(c);
    }
    return owner;
}

/* Sets up the stand-in and the buffer symbols once; captures the lines of each test. */
class EngineTest : public ::testing::Test {
  protected:
    std::vector<std::string> lines;
    host_object *owner = nullptr;

    static void collect(const char *line, void *ctx) {
        static_cast<std::vector<std::string> *>(ctx)->push_back(line);
    }
    void SetUp() override {
        standin_init();
        buffer_symbols_init();
        owner = engine_test_owner();
        standin_set_line_sink(collect, &lines);
    }
    void TearDown() override { standin_set_line_sink(nullptr, nullptr); }

    std::string joined() const {
        std::string all;
        for (const std::string &line : lines)
            all += line + "\n";
        return all;
    }
};

/* Record offsets as literals, independent of host/buffer_records.h: the host's on 32-bit
 * builds, the stand-in's documented layout on 64-bit builds. */
#if UINTPTR_MAX == 0xffffffffu
const int B_VALID = 16, B_SAMPLES = 20, B_FRAMES = 24, B_CHANNELS = 28, B_RATE = 36, B_INUSE = 240;
const int W_SAMPLES = 40, W_RATE = 44, W_FRAMES = 52, W_CHANNELS = 56, W_FORMAT = 60, W_VALID = 64,
          W_INUSE = 68;
#else
const int B_VALID = 32, B_SAMPLES = 40, B_FRAMES = 48, B_CHANNELS = 52, B_RATE = 60, B_INUSE = 256;
const int W_SAMPLES = 48, W_RATE = 56, W_FRAMES = 64, W_CHANNELS = 68, W_FORMAT = 72, W_VALID = 76,
          W_INUSE = 80;
#endif

template <typename T> T record_word(host_object *object, int offset) {
    T value;
    memcpy(&value, (const char *)object + offset, sizeof value);
    return value;
}

template <typename T> void set_record_word(host_object *object, int offset, T value) {
    memcpy((char *)object + offset, &value, sizeof value);
}

#endif
