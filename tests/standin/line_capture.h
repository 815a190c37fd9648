// Test helper: collects the stand-in's output lines while it lives.
#pragma once

#include "standin/standin.h"

#include <string>
#include <vector>

struct line_capture {
    std::vector<std::string> lines;
    line_capture() {
        standin_init();
        standin_set_line_sink(
            [](const char *line, void *ctx) {
                static_cast<line_capture *>(ctx)->lines.push_back(line);
            },
            this);
    }
    ~line_capture() { standin_set_line_sink(nullptr, nullptr); }
    line_capture(const line_capture &) = delete;
    line_capture &operator=(const line_capture &) = delete;
};
