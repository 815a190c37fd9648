/* Buffer list parsing. Counts are handled as 32-bit integers, so lists of any length keep
 * their first MAX_BUFFERS entries; the first error ends the parse, rate disagreements are
 * only warned about. */
#include "align/buffer_list.h"
#include "buffers/buffer_refs.h"

// The parser turns a message's atoms into parallel tables, where entry i holds one target, its
// source and the source's length, and gathers the totals by which the job sizes its blocks. The
// keeping function applies the same parity, halving and cap rules to copy the atoms the parser
// would read, so a change to those rules in one must be made in the other.
static const char *const NOT_A_NAME = "name of buffer expected, but number given";

int32_t parse_buffer_list(host_object *x, host_long argc, const host_atom *argv, int32_t is_align,
                          host_symbol **sources, host_symbol **targets, int32_t *lengths,
                          int32_t *total_length, int32_t *max_length, double *sample_rate) {
    if (argc < 0)
        argc = 0;
    if (!is_align && argc % 2 != 0) {
        object_error(x, "target buffer with no matching input buffer");
        return 0;
    }
    // Sources start at the uncapped half: with 300 alignto atoms, pairs is 150 and count 128, so
    // target 0 goes with atom 150, not atom 128.
    const int32_t pairs = is_align ? argc : argc / 2;
    const int32_t count = pairs > MAX_BUFFERS ? MAX_BUFFERS : pairs;
    if (count == 0) {
        object_error(x, "no buffers specified");
        return 0;
    }

    // Summed in 64 bits because 128 lengths can pass INT32_MAX. The clamped total still exceeds
    // the job's limit of 536870911 doubles, so such a request is refused there.
    int64_t sum = 0;
    int32_t largest = 0;
    double common_rate = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        if (atom_gettype(&argv[i]) != HOST_ARG_SYM) {
            object_error(x, NOT_A_NAME);
            return 0;
        }
        host_symbol *target = atom_getsym(&argv[i]);
        /* A host that gives no symbol leaves nothing to check or to name. */
        if (!target) {
            object_error(x, NOT_A_NAME);
            return 0;
        }
        if (buffer_check(target, x) || buffer_check_usable(target, x))
            return 0;
        host_symbol *source = is_align ? target : atom_getsym(&argv[pairs + i]);
        if (!source) {
            object_error(x, NOT_A_NAME);
            return 0;
        }
        const int32_t length = buffer_get_length(x, source);
        const double rate = buffer_get_sample_rate(x, source);
        if (!is_align && (buffer_check(source, x) || buffer_check_usable(source, x)))
            return 0;
        if (length <= 0) {
            object_error(x, "buffer %s has zero length ", source->name);
            return 0;
        }
        // Earlier entries stay in the tables when a later one fails, so the tables mean something
        // only when the result is not 0.
        targets[i] = target;
        lengths[i] = length;
        sources[i] = source;
        if (length > largest)
            largest = length;
        sum += length;
        // A zero rate warns and never becomes the common one: rates 0, 44100, 48000 warn twice and
        // report 44100.
        if ((common_rate != 0.0 && rate != common_rate) || rate == 0.0)
            object_warn(x, "sample rates do not match for all source buffers");
        else
            common_rate = rate;
    }
    *total_length = sum > INT32_MAX ? INT32_MAX : (int32_t)sum;
    *max_length = largest;
    *sample_rate = common_rate;
    return count;
}

int32_t buffer_list_keep(int32_t is_align, host_long argc, const host_atom *argv, host_atom *kept) {
    if (argc <= 0)
        return 0;
    if (!is_align && argc % 2 != 0) { /* refused for its odd count, whatever it names */
        // One atom is still an odd count, so the parser refuses it before looking at its type.
        kept[0] = argv[0];
        return 1;
    }
    if (is_align) {
        const int32_t count = argc > MAX_BUFFERS ? MAX_BUFFERS : argc;
        for (int32_t i = 0; i < count; ++i)
            kept[i] = argv[i];
        return count;
    }
    const int32_t pairs = argc / 2;
    const int32_t count = pairs > MAX_BUFFERS ? MAX_BUFFERS : pairs;
    for (int32_t i = 0; i < count; ++i) {
        kept[i] = argv[i];
        // Closes the gap left by dropped targets: of 300 atoms, kept[128] takes argv[150], and the
        // parser halves the 256 returned to find its sources at 128.
        kept[count + i] = argv[pairs + i];
    }
    return 2 * count;
}
