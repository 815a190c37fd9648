// The fuzzer: every input is a stand-in host script (so the transcript scripts are seeds),
// run in-process by the driver's own script runner against the module, loaded the host's
// way once at start-up. The script is handed to the runner one line per read of its input
// stream, so each read marks the end of the previous line: there the lines that ran align
// jobs are judged (tests/reliability/job_check.h), with a snapshot of every buffer taken
// just before them. A broken rule aborts with the line and what it printed.
#include "driver/script.h"
#include "driver/session.h"
#include "driver/words.h"
#include "fuzz/alignment_oracle.h"
#include "standin/standin.h"
#include "tests/reliability/job_check.h"

#include <algorithm>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
/* Bounds that keep one run short: samples per buffer, threads per send-threads line. */
const int64_t MAX_ELEMENTS = 1 << 15;
const int32_t MAX_THREADS = 8;
/* Objects printed at the end of a run, up to this many samples (printing is slow). */
const int64_t MAX_PRINTED = 2048;

struct fuzz_run {
    std::vector<std::string> lines; /* the input, split */
    size_t next_line = 0;
    std::string pending;              /* bytes of the current line not yet handed out */
    std::string current;              /* the line being run */
    std::vector<std::string> names;   /* every name given to an object */
    std::vector<std::string> printed; /* what the current line printed */
    int held = 0;
    int jobs = 0; /* align jobs the current line runs */
    int64_t allocations = 0;
    int faults = 0;
    std::vector<buffer_snapshot> before;
    std::vector<std::string> message; /* a `send` line's one job: selector and arguments */
    job_settings settings;
};

fuzz_run *run;
FILE *report; /* the real standard error, also while the runner's is silenced */

void collect_line(const char *line, void *) {
    run->printed.push_back(line);
}

[[noreturn]] void broken(const char *what, const std::string &detail) {
    fprintf(report, "crestsync-fuzz: %s: %s\nline: %s\nprinted:\n", what, detail.c_str(),
            run->current.c_str());
    for (const std::string &line : run->printed)
        fprintf(report, "  %s\n", line.c_str());
    abort();
}

int is_job_selector(const std::string &word) {
    return word == "align" || word == "alignto";
}

/* The line as the runner gets it: commands that touch files are dropped (a fuzzer must not
 * write where it likes), buffers and thread counts are kept small. */
std::string admitted(const std::string &line) {
    std::vector<std::string> w = words_split(line);
    if (w.empty())
        return line;
    const std::string &c = w[0];
    if (c == "load" || c == "loadstore" || c == "save")
        return "# dropped: files";
    int32_t frames, channels, threads;
    size_t at = c == "buffer" ? 2 : c == "wavestore" ? 3 : 0;
    if (at && w.size() > at + 1 && word_integer(w[at].c_str(), &frames) &&
        word_integer(w[at + 1].c_str(), &channels) && (int64_t)frames * channels > MAX_ELEMENTS)
        return "# dropped: too large";
    if (c == "send-threads" && w.size() > 1 && word_integer(w[1].c_str(), &threads) &&
        threads > MAX_THREADS)
        return "# dropped: too many threads";
    return line;
}

int32_t attribute(const char *name) {
    double value = 0;
    standin_attr_get(session_instance(), gensym(name), &value);
    return (int32_t)value;
}

/* Before a line runs: what it will run, and the state it is judged against. */
void line_starts(const std::string &line) {
    run->current = line;
    run->printed.clear();
    run->jobs = 0;
    run->message.clear();
    std::string words = line;
    if (!words.empty() && words.back() == '\r')
        words.pop_back(); /* as the runner reads a line */
    std::vector<std::string> w = words_split(words);
    for (size_t i = 1; i < w.size(); i++)
        w[i] = w[i].c_str(); /* as the runner reads an argument: up to a NUL byte */
    if (w.size() >= 2 && (w[0] == "buffer" || w[0] == "wavestore" || w[0] == "other") &&
        std::find(run->names.begin(), run->names.end(), w[1]) == run->names.end())
        run->names.push_back(w[1]);
    int queued = standin_queue_length();
    int32_t threads;
    if (w.size() >= 2 && w[0] == "send" && session_instance())
        run->jobs = is_job_selector(w[1]) + queued;
    else if (w.size() >= 3 && w[0] == "send-threads" && session_instance() &&
             word_integer(w[1].c_str(), &threads) && threads >= 1)
        run->jobs = (is_job_selector(w[2]) ? threads : 0) + queued;
    else if (w.size() == 1 && w[0] == "release")
        run->jobs = queued;
    if (w.size() == 1 && w[0] == "hold")
        run->held = 1;
    if (w.size() == 1 && w[0] == "release")
        run->held = 0;
    if (run->held)
        run->jobs = 0;
    run->allocations = standin_alloc_outstanding();
    run->faults = standin_fault_count();
    if (run->jobs)
        run->before = snapshot_buffers(run->names);
    if (run->jobs == 1 && w[0] == "send") {
        run->message.assign(w.begin() + 1, w.end());
        run->settings.readchan = attribute("readchan");
        run->settings.writechan = attribute("writechan");
        run->settings.resize = attribute("resize");
    }
}

/* After a line ran: the rules that hold after every line, and the judgement of its jobs. */
void line_ends() {
    if (standin_fault_count() != run->faults)
        broken("fault", "the stand-in printed a fault line");
    if (standin_alloc_outstanding() != run->allocations)
        broken("allocation left", std::to_string(standin_alloc_outstanding() - run->allocations));
    std::string problem = check_inuse_zero(run->names);
    if (!problem.empty())
        broken("in-use counter", problem);
    if (run->jobs) {
        problem = check_job_lines(run->printed, run->jobs, run->before);
        if (!problem.empty())
            broken("job", problem);
        if (!run->message.empty() &&
            std::find(run->printed.begin(), run->printed.end(), "bang") != run->printed.end()) {
            problem = check_aligned(run->message, run->settings, run->before);
            if (!problem.empty())
                broken("alignment", problem);
        }
    }
    run->current.clear();
}

/* The runner's input stream: one line per read, so that every read but the first follows
 * the complete run of the line before. */
ssize_t read_script(void *, char *buf, size_t size) {
    if (run->pending.empty()) {
        if (!run->current.empty())
            line_ends();
        if (run->next_line == run->lines.size())
            return 0;
        std::string line = admitted(run->lines[run->next_line++]);
        line_starts(line);
        run->pending = line + "\n";
    }
    size_t n = std::min(size, run->pending.size());
    memcpy(buf, run->pending.data(), n);
    run->pending.erase(0, n);
    return (ssize_t)n;
}

ssize_t discard(void *, const char *, size_t size) {
    return (ssize_t)size;
}

std::vector<std::string> split_lines(const uint8_t *data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back((char)data[i]);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

/* Every object of the run is unbound; the instance went with the runner's end. */
void clean_up() {
    for (const std::string &name : run->names) {
        host_object *obj = standin_bound(name.c_str());
        /* printing checks the record against its memory and reads every sample */
        if ((int64_t)standin_frames(obj) * standin_channels(obj) <= MAX_PRINTED)
            standin_print_object(obj);
        standin_unbind(name.c_str());
    }
    standin_fail_alloc(0);
}
} // namespace

/* libFuzzer's link names the C++ library before the shared sanitizer runtime; that order is
 * harmless here (the C++ library defines no allocator), so the runtime's check is turned off.
 * The shared runtime lets the dlopened module use the very runtime of the executable. */
extern "C" const char *__asan_default_options(void) {
    return "verify_asan_link_order=0:halt_on_error=1:detect_leaks=1";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char err[1024] = "";
    if (session_load_module(nullptr, err, sizeof err)) {
        fprintf(stderr, "crestsync-fuzz: %s\n", err);
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_run state;
    run = &state;
    state.lines = split_lines(data, size);
    standin_set_line_sink(collect_line, nullptr);
    cookie_io_functions_t input_io = {read_script, nullptr, nullptr, nullptr};
    cookie_io_functions_t quiet_io = {nullptr, discard, nullptr, nullptr};
    FILE *input = fopencookie(nullptr, "r", input_io);
    /* Script errors are expected; the runner's complaint about them is not wanted. The
     * sanitizers write their reports to the descriptor, not through this stream. */
    FILE *quiet = fopencookie(nullptr, "w", quiet_io);
    report = stderr;
    stderr = quiet;
    script_run(input);
    stderr = report;
    fclose(quiet);
    fclose(input);
    if (!state.current.empty())
        line_ends(); /* the last line, when a script error ended the run there */
    clean_up();
    if (standin_fault_count() != state.faults)
        broken("fault", "printing the objects at the end");
    standin_set_line_sink(nullptr, nullptr);
    run = nullptr;
    return 0;
}
