/* What the engine's unit tests share: the stand-in set up with the external's globals,
 * every output line captured, and access to record words at literal byte offsets. */
#ifndef CRESTSYNC_TESTS_ENGINE_TEST_SUPPORT_H
#define CRESTSYNC_TESTS_ENGINE_TEST_SUPPORT_H

#include "buffers/buffer_refs.h"
#include "standin/standin.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

/* Sets up the stand-in and the buffer symbols once; captures the lines of each test. */
class EngineTest : public ::testing::Test {
  protected:
    std::vector<std::string> lines;

    static void collect(const char *line, void *ctx) {
        static_cast<std::vector<std::string> *>(ctx)->push_back(line);
    }
    void SetUp() override {
        standin_init();
        buffer_symbols_init();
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

template <typename T> T record_word(host_object *object, int offset) {
    T value;
    memcpy(&value, (const char *)object + offset, sizeof value);
    return value;
}

template <typename T> void set_record_word(host_object *object, int offset, T value) {
    memcpy((char *)object + offset, &value, sizeof value);
}

#endif
