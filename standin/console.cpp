// The stand-in's output: one ordered stream of lines (console posts, bangs, traces, faults,
// driver output) to a sink, the shared number formatting, and the main-thread check.
#include "standin/internal.h"

#include <math.h>
#include <mutex>
#include <stdio.h>
#include <string.h>
#include <string>
#include <thread>

namespace {
std::mutex line_mutex;
standin_line_sink line_sink;
void *line_sink_ctx;
int faults_printed;
std::thread::id main_thread_id;

void emit_line(const char *line) {
    std::lock_guard<std::mutex> lock(line_mutex);
    if (line_sink) {
        line_sink(line, line_sink_ctx);
        return;
    }
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

/* Lines of any length: a sample dump of a long buffer is one line, never cut short. */
void emit_vformat(const char *prefix, const char *fmt, va_list ap) {
    char small[512];
    va_list again;
    va_copy(again, ap);
    int length = vsnprintf(small, sizeof small, fmt, ap);
    std::string line(prefix);
    if (length < 0) {
        line += fmt; /* a format the C library refuses: shown as it is */
    } else if ((size_t)length < sizeof small) {
        line += small;
    } else {
        std::string text((size_t)length + 1, '\0');
        vsnprintf(&text[0], text.size(), fmt, again);
        text.resize((size_t)length);
        line += text;
    }
    va_end(again);
    emit_line(line.c_str());
}
} // namespace

extern "C" void standin_set_line_sink(standin_line_sink sink, void *ctx) {
    std::lock_guard<std::mutex> lock(line_mutex);
    line_sink = sink;
    line_sink_ctx = ctx;
}

extern "C" void standin_line(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit_vformat("", fmt, ap);
    va_end(ap);
}

extern "C" void standin_fault(const char *fmt, ...) {
    {
        std::lock_guard<std::mutex> lock(line_mutex);
        faults_printed++;
    }
    va_list ap;
    va_start(ap, fmt);
    emit_vformat("fault: ", fmt, ap);
    va_end(ap);
}

extern "C" int standin_fault_count(void) {
    std::lock_guard<std::mutex> lock(line_mutex);
    return faults_printed;
}

extern "C" char *standin_format_number(char *buf, size_t size, double value) {
    if (isnan(value))
        snprintf(buf, size, "nan");
    else if (isinf(value))
        snprintf(buf, size, value < 0 ? "-inf" : "inf");
    else
        snprintf(buf, size, "%.9g", value);
    return buf;
}

extern "C" char *standin_format_atom(char *buf, size_t size, const host_atom *a) {
    switch (a->type) {
    case HOST_ARG_LONG:
        snprintf(buf, size, "%lld", (long long)a->w.l);
        break;
    case HOST_ARG_FLOAT:
        standin_format_number(buf, size, a->w.f);
        break;
    case HOST_ARG_SYM:
        snprintf(buf, size, "%s", a->w.s ? a->w.s->name : "");
        break;
    default:
        snprintf(buf, size, "<atom type %d>", (int)a->type);
        break;
    }
    return buf;
}

void main_thread_set(void) {
    main_thread_id = std::this_thread::get_id();
}

int on_main_thread(void) {
    return std::this_thread::get_id() == main_thread_id;
}

void require_main_thread(const char *operation) {
    if (!on_main_thread())
        standin_fault("%s called off the main thread", operation);
}

void console_line(const char *kind, host_object *obj, const char *fmt, va_list ap) {
    host_class *c = obj ? standin_class_of(obj) : nullptr;
    char prefix[256];
    snprintf(prefix, sizeof prefix, "%s: %s: ", kind, c && c->name ? c->name->name : "?");
    emit_vformat(prefix, fmt, ap);
}

void console_printf(const char *kind, host_object *obj, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    console_line(kind, obj, fmt, ap);
    va_end(ap);
}

extern "C" void object_error(host_object *x, const char *fmt, ...) {
    require_main_thread("object_error");
    va_list ap;
    va_start(ap, fmt);
    console_line("error", x, fmt, ap);
    va_end(ap);
}

extern "C" void object_warn(host_object *x, const char *fmt, ...) {
    require_main_thread("object_warn");
    va_list ap;
    va_start(ap, fmt);
    console_line("warning", x, fmt, ap);
    va_end(ap);
}
