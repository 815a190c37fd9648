// The script commands of crestsync-host: buffers and other objects bound to names, the
// instance and its messages, the deferred queue, and what is printed about them.
#include "driver/script.h"

#include "driver/session.h"
#include "driver/sound_files.h"
#include "driver/words.h"
#include "standin/standin.h"

#include <errno.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
// The upper limit of N in send-threads, checked before the session reserves or starts a thread.
enum { MAX_THREADS = 64 };
/* The longest script line: room for a `set` of several million values. */
enum { MAX_LINE_BYTES = 64 << 20 };

// Word 0 is the command itself, so a command's arguments start at index 1.
typedef std::vector<std::string> words_t;

/* The failure of one command: its message, printed with the line number. */
struct script_error {
    // Filled in by fail() alone; it stays empty while a command succeeds.
    std::string message;
};

// The attribute has the compiler check the arguments against the format, which is parameter 2,
// with its values from parameter 3 on.
int fail(script_error *e, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Returns 1 so that a command can record its message and stop in one statement, return fail(...).
// A text of more than 1023 bytes is cut.
int fail(script_error *e, const char *fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    e->message = text;
    return 1;
}

// Accepts 0 and refuses -1. A command that needs at least 1, such as send-threads, checks that
// itself.
int parse_count(const std::string &word, const char *what, int32_t *value, script_error *e) {
    if (!word_integer(word.c_str(), value) || *value < 0)
        return fail(e, "%s must be an integer of 0 or more, not \"%s\"", what, word.c_str());
    return 0;
}

// Unlike parse_count this lets negative numbers through, which `valid` uses to store whatever flag
// value the script names.
int parse_integer(const std::string &word, const char *what, int32_t *value, script_error *e) {
    if (!word_integer(word.c_str(), value))
        return fail(e, "%s must be an integer, not \"%s\"", what, word.c_str());
    return 0;
}

int parse_float(const std::string &word, const char *what, double *value, script_error *e) {
    if (!word_float(word.c_str(), value))
        return fail(e, "%s must be a number, not \"%s\"", what, word.c_str());
    return 0;
}

/* The object bound to NAME, of KIND (0: any stand-in object). */
int bound_object(const std::string &name, int kind, host_object **obj, script_error *e) {
    *obj = standin_bound(name.c_str());
    // The kind lookup is also the test for existence: a name bound to nothing comes back as
    // STANDIN_NOT_OURS.
    int found = standin_kind(*obj);
    if (found == STANDIN_NOT_OURS)
        return fail(e, "no object named \"%s\"", name.c_str());
    // Indexed by the kind number, so the order here must follow the STANDIN_ kind constants.
    static const char *const kinds[] = {"", "buffer~", "wavestore~", "coll"};
    if (kind && found != kind)
        return fail(e, "\"%s\" is not a %s", name.c_str(), kinds[kind]);
    // Kind 0 still shuts out objects made by `other`, since its callers go on to use samples or
    // the valid flag.
    if (!kind && found == STANDIN_OTHER)
        return fail(e, "\"%s\" is not a buffer~ or wavestore~", name.c_str());
    return 0;
}

// FROM is the index of the first argument word: 2 after a class or selector, 3 in send-threads,
// where the thread count comes first.
std::vector<host_atom> atoms_of(const words_t &w, size_t from) {
    std::vector<host_atom> atoms;
    for (size_t i = from; i < w.size(); i++)
        atoms.push_back(word_atom(w[i].c_str()));
    return atoms;
}

// An empty vector's data() need not be null, so no arguments are passed explicitly as a null
// pointer.
host_atom *atoms_data(std::vector<host_atom> &atoms) {
    return atoms.empty() ? nullptr : atoms.data();
}

int need_instance(script_error *e) {
    if (!session_instance())
        return fail(e, "no instance: create one with new first");
    return 0;
}

int cmd_buffer(const words_t &w, script_error *e) {
    int32_t frames, channels;
    double rate;
    // The chain stops at the first word that fails to parse, so the message names the leftmost bad
    // argument.
    if (parse_count(w[2], "FRAMES", &frames, e) || parse_count(w[3], "CHANNELS", &channels, e) ||
        parse_float(w[4], "RATE", &rate, e))
        return 1;
    // A buffer~ takes its rate as a float, while cmd_wavestore passes the double on unchanged.
    if (!standin_buffer_new(w[1].c_str(), frames, channels, (float)rate))
        return fail(e, "buffer %s of %ld frames and %ld channels is too large", w[1].c_str(),
                    (long)frames, (long)channels);
    return 0;
}

int cmd_wavestore(const words_t &w, script_error *e) {
    // The position in this table is the format code, so int16 gives 2 and int24 gives 3.
    static const char *const names[] = {"float32", "", "int16", "int24", "int32"};
    int32_t format = -1, frames, channels;
    for (int32_t code = 0; code < 5; code++)
        if (*names[code] && w[2] == names[code])
            format = code;
    double rate;
    // A word that matched no name is tried as a plain integer. Any integer is taken, even one
    // outside the table, so a script can build a wavestore~ with an unusual code.
    if ((format < 0 && !word_integer(w[2].c_str(), &format)))
        return fail(e, "FORMAT must be float32, int16, int24, int32 or an integer code, not \"%s\"",
                    w[2].c_str());
    if (parse_count(w[3], "FRAMES", &frames, e) || parse_count(w[4], "CHANNELS", &channels, e) ||
        parse_float(w[5], "RATE", &rate, e))
        return 1;
    if (!standin_wavestore_new(w[1].c_str(), format, frames, channels, rate))
        return fail(e, "wavestore %s of %ld frames and %ld channels is too large", w[1].c_str(),
                    (long)frames, (long)channels);
    return 0;
}

int cmd_other(const words_t &w, script_error *) {
    standin_other_new(w[1].c_str());
    return 0;
}

int cmd_unbind(const words_t &w, script_error *e) {
    // Unbinding a name that is not bound is an error, so a misspelt name stops the script.
    if (standin_kind(standin_bound(w[1].c_str())) == STANDIN_NOT_OURS)
        return fail(e, "no object named \"%s\"", w[1].c_str());
    standin_unbind(w[1].c_str());
    return 0;
}

int cmd_set(const words_t &w, script_error *e) {
    host_object *obj;
    int32_t channel, frame;
    if (bound_object(w[1], 0, &obj, e) || parse_count(w[2], "CHANNEL", &channel, e) ||
        parse_count(w[3], "FRAME", &frame, e))
        return 1;
    // All values are parsed and checked before the first is stored, so a `set` that fails leaves
    // the object as it was.
    std::vector<double> values;
    for (size_t i = 4; i < w.size(); i++) {
        double v;
        if (parse_float(w[i], "V", &v, e))
            return 1;
        int32_t at = frame + (int32_t)(i - 4);
        int fits = at < frame ? 1 : standin_check_sample(obj, channel, at, v);
        if (fits == 1)
            return fail(e, "channel %ld frame %ld is outside %s (%ld channels, %ld frames)",
                        (long)channel, (long)at, w[1].c_str(), (long)standin_channels(obj),
                        (long)standin_frames(obj));
        // The check gives 1 for a position outside the object and 2 for a value its sample format
        // cannot hold; other results accept the value.
        if (fits == 2)
            return fail(e, "%s does not fit the sample format of %s", w[i].c_str(), w[1].c_str());
        values.push_back(v);
    }
    // Values go to successive frames of one channel: `set b 0 10 0.5 0.25` writes frames 10 and 11
    // of channel 0.
    for (size_t i = 0; i < values.size(); i++)
        standin_set_sample(obj, channel, frame + (int32_t)i, values[i]);
    return 0;
}

int cmd_valid(const words_t &w, script_error *e) {
    host_object *obj;
    int32_t valid;
    if (bound_object(w[1], 0, &obj, e) || parse_integer(w[2], "VALID", &valid, e))
        return 1;
    standin_set_valid(obj, valid);
    return 0;
}

int cmd_quirk(const words_t &w, script_error *e) {
    host_object *obj;
    // Quirks apply to a buffer~ only; a wavestore~ is refused here.
    if (bound_object(w[1], STANDIN_BUFFER, &obj, e))
        return 1;
    if (w[2] == "ignore-resize")
        standin_set_quirk(obj, STANDIN_QUIRK_IGNORE_RESIZE);
    else if (w[2] == "invalid-after-resize")
        standin_set_quirk(obj, STANDIN_QUIRK_INVALID_AFTER_RESIZE);
    else if (w[2] == "empty-claim-fails")
        standin_set_quirk(obj, STANDIN_QUIRK_EMPTY_CLAIM_FAILS);
    else
        return fail(e,
                    "unknown quirk \"%s\" (ignore-resize, invalid-after-resize, empty-claim-fails)",
                    w[2].c_str());
    return 0;
}

// Shared by load and loadstore. The command table's function type has no room for the flag, so two
// small wrappers supply it.
int cmd_load(const words_t &w, script_error *e, int as_wavestore) {
    char err[1024] = "";
    if (sound_files_load(w[1].c_str(), w[2].c_str(), as_wavestore, err, sizeof err))
        return fail(e, "%s", err);
    return 0;
}

int cmd_load_buffer(const words_t &w, script_error *e) {
    return cmd_load(w, e, 0);
}
int cmd_load_store(const words_t &w, script_error *e) {
    return cmd_load(w, e, 1);
}

int cmd_save(const words_t &w, script_error *e) {
    host_object *obj;
    char err[1024] = "";
    // The object is looked up only to check its kind before any file is written; the save itself
    // goes by name.
    if (bound_object(w[1], STANDIN_BUFFER, &obj, e))
        return 1;
    if (sound_files_save(w[1].c_str(), w[2].c_str(), err, sizeof err))
        return fail(e, "%s", err);
    return 0;
}

int cmd_new(const words_t &w, script_error *e) {
    std::vector<host_atom> atoms = atoms_of(w, 2);
    // A result of 1 means the class is not registered, any other nonzero one that its constructor
    // gave nothing. In both cases the previous instance stays current.
    int made = session_new_instance(w[1].c_str(), (int32_t)atoms.size(), atoms_data(atoms));
    if (made == 1)
        return fail(e, "unknown class \"%s\"", w[1].c_str());
    if (made)
        return fail(e, "class \"%s\" made no instance", w[1].c_str());
    return 0;
}

int cmd_send(const words_t &w, script_error *e) {
    if (need_instance(e))
        return 1;
    std::vector<host_atom> atoms = atoms_of(w, 2);
    // The result can be ignored: the session reports nonzero only when there is no instance, which
    // was ruled out above.
    session_send(w[1].c_str(), (int32_t)atoms.size(), atoms_data(atoms));
    return 0;
}

int cmd_send_threads(const words_t &w, script_error *e) {
    int32_t threads;
    if (parse_count(w[1], "N", &threads, e) || need_instance(e))
        return 1;
    // A count of 0 passes parse_count, so the lower bound is tested here together with the upper
    // one.
    if (threads < 1 || threads > MAX_THREADS)
        return fail(e, "N must be 1 to %d, not %ld", MAX_THREADS, (long)threads);
    std::vector<host_atom> atoms = atoms_of(w, 3);
    // Failure means that fewer threads started than asked for; those that did start have already
    // delivered their message.
    if (session_send_threads(threads, w[2].c_str(), (int32_t)atoms.size(), atoms_data(atoms)))
        return fail(e, "the system would not start %ld threads", (long)threads);
    return 0;
}

int cmd_hold(const words_t &, script_error *) {
    // From here on sends leave their deferred jobs in the queue until `release`.
    session_hold();
    return 0;
}

int cmd_release(const words_t &, script_error *) {
    // Runs the waiting jobs at once, without needing another send.
    session_release();
    return 0;
}

int cmd_attr(const words_t &w, script_error *e) {
    double value;
    if (need_instance(e))
        return 1;
    if (!standin_attr_get(session_instance(), gensym(w[1].c_str()), &value))
        return fail(e, "no attribute \"%s\"", w[1].c_str());
    char text[40];
    // Whole values print without a decimal part, so 44100.0 gives 44100 while 0.5 goes to the
    // general formatter. The bound of 1e15 keeps the cast within range and also sends infinities
    // to the other branch; a NaN fails the equality.
    if (value == floor(value) && fabs(value) < 1e15)
        snprintf(text, sizeof text, "%lld", (long long)value);
    else
        standin_format_number(text, sizeof text, value);
    standin_line("%s %s", w[1].c_str(), text);
    return 0;
}

int cmd_assist(const words_t &w, script_error *e) {
    // The host's assist codes are 1 for an inlet and 2 for an outlet; 0 marks any other word.
    int32_t kind = w[1] == "inlet" ? 1 : w[1] == "outlet" ? 2 : 0;
    if (!kind)
        return fail(e, "assist takes inlet or outlet, not \"%s\"", w[1].c_str());
    if (need_instance(e))
        return 1;
    char text[512] = "";
    standin_assist(session_instance(), kind, 0, text);
    // A text that reaches the last byte of the array is still ended for the %s below.
    text[sizeof text - 1] = '\0';
    standin_line("%s", text);
    return 0;
}

int cmd_trace(const words_t &w, script_error *e) {
    // Looked up directly and not through bound_object, because objects made by `other` can be
    // traced too. No command turns tracing off again.
    host_object *obj = standin_bound(w[1].c_str());
    if (standin_kind(obj) == STANDIN_NOT_OURS)
        return fail(e, "no object named \"%s\"", w[1].c_str());
    standin_set_trace(obj, 1);
    return 0;
}

int cmd_print(const words_t &w, script_error *e) {
    // Any kind of bound object can be printed, including those made by `other`.
    host_object *obj = standin_bound(w[1].c_str());
    if (standin_kind(obj) == STANDIN_NOT_OURS)
        return fail(e, "no object named \"%s\"", w[1].c_str());
    standin_print_object(obj);
    return 0;
}

int cmd_failalloc(const words_t &w, script_error *e) {
    int32_t nth;
    if (parse_count(w[1], "N", &nth, e))
        return 1;
    standin_fail_alloc(nth);
    return 0;
}

int cmd_class(const words_t &, script_error *) {
    // Lists what the module registered in the box namespace, which works before any instance
    // exists.
    host_symbol *box = gensym("box");
    for (int i = 0; i < standin_class_count(box); i++)
        standin_print_class(standin_class_at(box, i));
    return 0;
}

// The handlers index their words without checking the count, relying on min_words. Lowering it in
// a row means changing that row's handler as well.
struct command {
    const char *name;
    int min_words, max_words; /* counting the command itself; -1: no upper limit */
    const char *usage;
    int (*run)(const words_t &, script_error *);
};

const command COMMANDS[] = {
    {"buffer", 5, 5, "buffer NAME FRAMES CHANNELS RATE", cmd_buffer},
    {"wavestore", 6, 6, "wavestore NAME FORMAT FRAMES CHANNELS RATE", cmd_wavestore},
    {"other", 2, 2, "other NAME", cmd_other},
    {"unbind", 2, 2, "unbind NAME", cmd_unbind},
    {"set", 5, -1, "set NAME CHANNEL FRAME V...", cmd_set},
    {"valid", 3, 3, "valid NAME 0|1", cmd_valid},
    {"quirk", 3, 3, "quirk NAME ignore-resize|invalid-after-resize|empty-claim-fails", cmd_quirk},
    {"load", 3, 3, "load NAME PATH", cmd_load_buffer},
    {"loadstore", 3, 3, "loadstore NAME PATH", cmd_load_store},
    {"save", 3, 3, "save NAME PATH", cmd_save},
    {"new", 2, -1, "new CLASS ARGS...", cmd_new},
    {"send", 2, -1, "send SELECTOR ARGS...", cmd_send},
    {"send-threads", 3, -1, "send-threads N SELECTOR ARGS...", cmd_send_threads},
    {"hold", 1, 1, "hold", cmd_hold},
    {"release", 1, 1, "release", cmd_release},
    {"attr", 2, 2, "attr NAME", cmd_attr},
    {"assist", 2, 2, "assist inlet|outlet", cmd_assist},
    {"trace", 2, 2, "trace NAME", cmd_trace},
    {"print", 2, 2, "print NAME", cmd_print},
    {"failalloc", 2, 2, "failalloc N", cmd_failalloc},
    {"class", 1, 1, "class", cmd_class},
};

// Returns 0 for a blank line or a comment, otherwise the command's own result, with the message in
// E when that is nonzero.
int run_line(const std::string &line, script_error *e) {
    words_t w = words_split(line);
    // Only a # that begins the first word makes a comment; later in a line it is part of an
    // argument.
    if (w.empty() || w[0][0] == '#')
        return 0;
    for (const command &c : COMMANDS) {
        if (w[0] != c.name)
            continue;
        int n = (int)w.size();
        // For example, `buffer b 100 1` has four words where five are needed, so the usage line is
        // the error.
        if (n < c.min_words || (c.max_words >= 0 && n > c.max_words))
            return fail(e, "usage: %s", c.usage);
        return c.run(w, e);
    }
    return fail(e, "unknown command \"%s\"", w[0].c_str());
}

/* Characters one by one from stdio's buffer without taking its lock each time: a line is
   taken whole (NUL bytes included) and stops growing at MAX_LINE_BYTES, and a command typed
   at a terminal runs as soon as its line ends. */
#ifdef _WIN32
#define next_char(f) _getc_nolock(f)
#else
#define next_char(f) getc_unlocked(f)
#endif

enum { LINE_READ = 1, LINE_END = 0, LINE_TOO_LONG = -1 };

/* One line of IN without its line ending: LINE_READ, LINE_END at the end of the input, or
   LINE_TOO_LONG as soon as the line passes MAX_LINE_BYTES. */
int read_line(FILE *in, std::string *line) {
    // Clearing keeps the string's memory, so one allocation serves many lines.
    line->clear();
    // An int, so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = next_char(in)) != EOF && c != '\n') {
        // Tested before the character is added, so a line of exactly MAX_LINE_BYTES passes. The
        // rest of a longer line stays unread, which is why the caller must stop there.
        if (line->size() == MAX_LINE_BYTES)
            return LINE_TOO_LONG;
        line->push_back((char)c);
    }
    // A last line without a newline is still returned as a line; the next call then finds nothing
    // and reports the end.
    if (c == EOF && line->empty())
        return LINE_END;
    // Scripts with CR LF endings run like those with LF alone. Only one trailing carriage return
    // is removed.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return LINE_READ;
}
} // namespace

int script_run(FILE *in) {
    std::string line;
    long number = 0;
    int status = 0;
    int got;
    while ((got = read_line(in, &line)) != LINE_END) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        number++;
        script_error e;
        if (got == LINE_TOO_LONG)
            fail(&e, "the line is longer than %d bytes, the most a script line may hold",
                 (int)MAX_LINE_BYTES);
        // The line that was too long is never run, as it holds only its beginning.
        if (got == LINE_TOO_LONG || run_line(line, &e)) {
            // Results printed so far go out first, so the error follows them when both streams
            // share a terminal or a log.
            fflush(stdout);
            fprintf(stderr, "crestsync-host: line %ld: %s\n", number, e.message.c_str());
            status = 2;
            // The first error ends the script; later commands would run against a state it did not
            // expect.
            break;
        }
    }
    /* A read that failed (a folder named as the script, a failing disk) is no end of it. */
    if (status == 0 && ferror(in)) {
        fflush(stdout);
        fprintf(stderr, "crestsync-host: cannot read the script after line %ld: %s\n", number,
                strerror(errno));
        status = 2;
    }
    // Reached after errors as well: the instances are freed and jobs still held are dropped
    // without running.
    session_end();
    return status;
}
