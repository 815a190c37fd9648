// Snapshots of buffer objects and the judgement of what one or more align jobs printed.
#include "tests/reliability/job_check.h"

#include "standin/standin.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace {
// Records the state of named buffer objects and judges a job's printed lines against it. A caller
// takes a snapshot before the job and passes it on afterwards; the lines are sorted into bangs,
// errors and warnings, and each error text is classified by its wording and, where that is
// ambiguous, by the earlier state of the buffer it names. An ending that promises to alter nothing
// leads to a second snapshot and a comparison. The string results are empty on success and
// otherwise describe the first problem found.
const char ERROR_PREFIX[] = "error: crestsync~: ";
const char WARNING_PREFIX[] = "warning: crestsync~: ";
const char RATE_WARNING[] = "sample rates do not match for all source buffers";

// A buffer~ takes 4 bytes a sample whatever its format field says; the format decides only for
// other kinds.
size_t element_bytes(int kind, int32_t format) {
    if (kind == STANDIN_BUFFER)
        return 4;
    return format == 2 ? 2 : format == 3 ? 3 : 4;
}

// A string shorter than the prefix compares unequal, so no length check is needed here.
bool starts_with(const std::string &s, const char *prefix) {
    return s.compare(0, strlen(prefix), prefix) == 0;
}

bool ends_with(const std::string &s, const char *suffix) {
    size_t n = strlen(suffix);
    // The size test must come first: with a shorter string the unsigned subtraction would wrap and
    // compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

/* The name in TEXT = PREFIX NAME SUFFIX; false when TEXT has another shape. */
bool name_between(const std::string &text, const char *prefix, const char *suffix,
                  std::string *name) {
    size_t p = strlen(prefix), s = strlen(suffix);
    // The length test keeps prefix and suffix from sharing characters. "buffer is not valid" has
    // 19 characters and matches both "buffer " (7) and " is not valid" (13) through one common
    // space, but 19 < 20 rejects it.
    if (text.size() < p + s || !starts_with(text, prefix) || !ends_with(text, suffix))
        return false;
    *name = text.substr(p, text.size() - p - s);
    return true;
}

// The result points into the vector passed in, so it is usable only while that vector lives
// unchanged. Null means that the name was not in the snapshot.
const buffer_snapshot *find(const std::vector<buffer_snapshot> &all, const std::string &name) {
    for (const buffer_snapshot &b : all)
        if (b.name == name)
            return &b;
    return nullptr;
}

#ifdef __MINGW_PRINTF_FORMAT /* Windows: vsnprintf is MinGW's C99 one, not the system's */
#define JOB_CHECK_PRINTF __MINGW_PRINTF_FORMAT
#else
#define JOB_CHECK_PRINTF printf
#endif
// Declared separately because GCC does not accept the attribute after the declarator of a
// definition. It makes the compiler check the arguments against the format string.
std::string format(const char *fmt, ...) __attribute__((format(JOB_CHECK_PRINTF, 1, 2)));
std::string format(const char *fmt, ...) {
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 511 characters and still terminated.
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    return text;
}
} // namespace

std::vector<buffer_snapshot> snapshot_buffers(const std::vector<std::string> &names) {
    std::vector<buffer_snapshot> all;
    // Each name yields one entry in the given order, even when nothing is bound to it;
    // compare_buffers relies on this to pair entries by index.
    for (const std::string &name : names) {
        host_object *obj = standin_bound(name.c_str());
        buffer_snapshot b;
        b.name = name;
        b.kind = standin_kind(obj);
        b.frames = standin_frames(obj);
        b.channels = standin_channels(obj);
        b.format = standin_format(obj);
        b.valid = standin_valid(obj);
        double rate = standin_rate(obj);
        // Kept as bits so that the comparison is exact: a NaN rate equals itself, and 0.0 differs
        // from -0.0.
        memcpy(&b.rate_bits, &rate, sizeof rate);
        b.dirty_count = standin_dirty_count(obj);
        const unsigned char *samples = (const unsigned char *)standin_samples(obj);
        // Without sample memory or with an empty size the byte vector stays empty. Otherwise the
        // casts widen the counts before they are multiplied: 300 frames of 2 channels in format 3
        // give 300 * 2 * 3 = 1800 bytes.
        if (samples && b.frames > 0 && b.channels > 0)
            b.samples.assign(samples, samples + (size_t)b.frames * (size_t)b.channels *
                                                    element_bytes(b.kind, b.format));
        all.push_back(b);
    }
    return all;
}

std::string compare_buffers(const std::vector<buffer_snapshot> &before) {
    std::vector<std::string> names;
    for (const buffer_snapshot &b : before)
        names.push_back(b.name);
    std::vector<buffer_snapshot> after = snapshot_buffers(names);
    for (size_t i = 0; i < before.size(); i++) {
        const buffer_snapshot &x = before[i], &y = after[i];
        // The fields are compared before the samples, so a changed frame count, for instance,
        // returns before the loop below indexes both byte vectors by the old size. A raised dirty
        // count is a difference even if every sample is the same.
        const char *field = x.kind != y.kind                 ? "kind"
                            : x.frames != y.frames           ? "frames"
                            : x.channels != y.channels       ? "channels"
                            : x.format != y.format           ? "format"
                            : x.valid != y.valid             ? "valid"
                            : x.rate_bits != y.rate_bits     ? "rate"
                            : x.dirty_count != y.dirty_count ? "dirty count"
                                                             : nullptr;
        if (field)
            return format("%s: %s changed", x.name.c_str(), field);
        for (size_t k = 0; k < x.samples.size(); k++)
            if (x.samples[k] != y.samples[k])
                return format("%s: sample byte %zu changed (%u -> %u)", x.name.c_str(), k,
                              x.samples[k], y.samples[k]);
    }
    return "";
}

std::string check_inuse_zero(const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        int32_t inuse = standin_inuse(standin_bound(name.c_str()));
        // A counter below zero is reported too, not only one left raised.
        if (inuse != 0)
            return format("%s: in-use counter %d", name.c_str(), (int)inuse);
    }
    return "";
}

// Fixed texts must match whole, while texts with a name are matched around it. A wording that both
// the list check and the write can post is settled by the snapshot: "buffer t is not valid" is a
// write failure if t was a valid buffer~ before the job, and a refusal if it was already invalid
// or is not in the snapshot.
error_kind classify_error(const std::string &text, const std::vector<buffer_snapshot> &before) {
    static const char *const refusals[] = {
        "target buffer with no matching input buffer", "no buffers specified",
        "name of buffer expected, but number given",
        "could not allocate temporary memory for internal storage"};
    for (const char *refusal : refusals)
        if (text == refusal)
            return ERROR_KEEPS_ALL;
    std::string name;
    if (name_between(text, "buffer ", " has zero length ", &name) ||
        name_between(text, "buffer ", " is not long enough to complete write (no buffers altered)",
                     &name) ||
        name_between(text, "could not read buffer ", " (no buffers altered)", &name))
        return ERROR_KEEPS_ALL;
    if (name_between(text, "not enough room in buffer ", "", &name))
        return ERROR_WRITE_FAILURE;
    /* The list check names buffers that were missing or invalid before the job; the write
     * names a wavestore~ target, or one that its resize left invalid. */
    const buffer_snapshot *b;
    if (name_between(text, "no buffer of name ", "", &name)) {
        b = find(before, name);
        return b && b->kind == STANDIN_WAVESTORE ? ERROR_WRITE_FAILURE : ERROR_KEEPS_ALL;
    }
    if (name_between(text, "buffer ", " is not valid", &name)) {
        b = find(before, name);
        return b && b->kind == STANDIN_BUFFER && b->valid ? ERROR_WRITE_FAILURE : ERROR_KEEPS_ALL;
    }
    return ERROR_UNKNOWN_MESSAGE;
}

std::string check_job_lines(const std::vector<std::string> &lines, int jobs,
                            const std::vector<buffer_snapshot> &before) {
    int errors = 0, bangs = 0, keeps_all = 0;
    for (const std::string &line : lines) {
        // A fault line ends the judgement at once, whatever else was printed.
        if (starts_with(line, "fault: "))
            return "fault line: " + line;
        if (line == "bang") {
            bangs++;
        } else if (starts_with(line, ERROR_PREFIX)) {
            // The object's own prefixes are tested before the bare "error: " and "warning: "
            // below, which would match its lines as well. Lines of no listed form are passed over.
            errors++;
            error_kind kind = classify_error(line.substr(strlen(ERROR_PREFIX)), before);
            if (kind == ERROR_UNKNOWN_MESSAGE)
                return "unknown message: " + line;
            keeps_all += kind == ERROR_KEEPS_ALL;
        } else if (starts_with(line, WARNING_PREFIX)) {
            // A rate warning is allowed but counts as neither a bang nor an error, so it cannot
            // stand for a job's ending.
            if (line.substr(strlen(WARNING_PREFIX)) != RATE_WARNING)
                return "unknown warning: " + line;
        } else if (starts_with(line, "error: ") || starts_with(line, "warning: ")) {
            return "console line from another object: " + line;
        }
    }
    if (bangs > jobs)
        return format("%d bangs from %d jobs", bangs, jobs);
    // Only a lower bound, since one job may post several write failures. Three jobs with 2 bangs
    // and 1 error pass; with 1 bang and 1 error they do not.
    if (bangs + errors < jobs)
        return format("%d jobs but only %d bangs and %d errors", jobs, bangs, errors);
    // With several jobs the lines cannot be assigned to one of them, and an earlier job may
    // rightly have altered the buffers, so the stricter checks stop here.
    if (jobs != 1)
        return "";
    if (bangs != (errors == 0 ? 1 : 0))
        return format("%d bangs after %d errors", bangs, errors);
    if (keeps_all) {
        if (errors != 1)
            return format("%d errors on an ending that posts one", errors);
        // Reads the buffers as they are now, so the caller must not touch them between the job and
        // this call.
        std::string changed = compare_buffers(before);
        if (!changed.empty())
            return "altered on an ending that keeps every buffer: " + changed;
    }
    return "";
}
