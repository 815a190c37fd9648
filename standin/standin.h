/* The stand-in host's own interface, for the script driver and the tests: buffer objects
 * bound to names, the deferred queue, the line output, allocation tracking of the host's
 * malloc. The external never includes this header; it sees the host only through host/. */
#ifndef CRESTSYNC_STANDIN_STANDIN_H
#define CRESTSYNC_STANDIN_STANDIN_H

#include "host/max_api.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Idempotent. The calling thread becomes the main thread. Registers the classes "buffer~",
 * "wavestore~" and "coll" (names bound to neither buffer kind). */
void standin_init(void);

/* Buffer objects bound to NAME; an object bound earlier to NAME is unbound and freed first.
 * Samples are zeroed. Returns null when the sizes are negative or memory runs out. */
host_object *standin_buffer_new(const char *name, int32_t frames, int32_t channels, float rate);
/* FORMAT: 0 float32, 2 int16, 3 int24 (packed), 4 int32; any other code is stored as given
 * and gets frames x channels 4-byte elements. */
host_object *standin_wavestore_new(const char *name, int32_t format, int32_t frames,
                                   int32_t channels, double rate);
host_object *standin_other_new(const char *name);
host_object *standin_bound(const char *name); /* the object bound to NAME, or null */
void standin_unbind(const char *name);        /* unbinds and frees */

/* Kinds of stand-in objects. */
enum { STANDIN_NOT_OURS = 0, STANDIN_BUFFER = 1, STANDIN_WAVESTORE = 2, STANDIN_OTHER = 3 };
int standin_kind(host_object *obj);

/* Record fields of buffer~ and wavestore~ objects. */
void *standin_samples(host_object *obj);
int32_t standin_frames(host_object *obj);
int32_t standin_channels(host_object *obj);
int32_t standin_format(host_object *obj); /* 0 for a buffer~ */
double standin_rate(host_object *obj);    /* a buffer~'s float32 rate, widened */
int32_t standin_valid(host_object *obj);
int32_t standin_inuse(host_object *obj);
void standin_set_valid(host_object *obj, int32_t valid);
int32_t standin_dirty_count(host_object *obj); /* "dirty" messages received */

/* Buffer~ quirks, for testing how the external copes with unusual buffers. */
enum {
    STANDIN_QUIRK_IGNORE_RESIZE = 1,       /* "sizeinsamps" does nothing */
    STANDIN_QUIRK_INVALID_AFTER_RESIZE = 2, /* valid word becomes 0 after a resize */
    STANDIN_QUIRK_EMPTY_CLAIM_FAILS = 4     /* the 64-bit host's lock fails while it has no frames */
};
/* Stores VALUE at FRAME of CHANNEL: a float for buffer~ and float32, an integer in range for
 * the integer formats (4-byte integers for unknown codes). Returns 0, 1 when the position is
 * outside the buffer, 2 when the value does not fit the format, 3 for an object of neither
 * kind. */
int standin_set_sample(host_object *obj, int32_t channel, int32_t frame, double value);
/* The same test without storing anything. */
int standin_check_sample(host_object *obj, int32_t channel, int32_t frame, double value);
void standin_set_quirk(host_object *obj, int quirk);
/* From now on every message OBJ receives prints `NAME <- SEL ARGS (inuse N)`. */
void standin_set_trace(host_object *obj, int on);
/* Prints the description line and one line per channel, as the driver's `print`. */
void standin_print_object(host_object *obj);

/* How defer places a job. STANDIN_DEFER_QUEUED (the default): at the back of the queue, from
 * any thread. STANDIN_DEFER_AS_HOST, as the host does: run at once when defer is called on the
 * main thread, at the front of the queue when called from another thread. */
enum { STANDIN_DEFER_QUEUED = 0, STANDIN_DEFER_AS_HOST = 1 };
void standin_set_defer_mode(int mode);

/* Deferred queue: runs the queued jobs in order on the calling (main) thread, jobs queued
 * meanwhile included, then checks the in-use counters. Returns the number of jobs run. */
int standin_run_queue(void);
int standin_queue_length(void);
void standin_clear_queue(void); /* drops queued jobs without running them */

/* Output: every line (console, bang, trace, fault, driver output) goes to the sink, in order,
 * one call per line without the newline. Default (sink null): stdout, flushed per line. */
typedef void (*standin_line_sink)(const char *line, void *ctx);
void standin_set_line_sink(standin_line_sink sink, void *ctx);
void standin_line(const char *fmt, ...);  /* one formatted line to the sink */
void standin_fault(const char *fmt, ...); /* `fault: TEXT` */
int standin_fault_count(void);            /* fault lines printed so far */
/* Numbers as every build prints them: %.9g, and `nan`, `inf`, `-inf`. Returns BUF. */
char *standin_format_number(char *buf, size_t size, double value);
/* An atom as printed in traces and messages: integer, number as above, or symbol text. */
char *standin_format_atom(char *buf, size_t size, const host_atom *a);

/* The host's malloc (the external's only allocator): tracking and injected failure. */
int64_t standin_alloc_outstanding(void);       /* blocks allocated and not yet freed */
int64_t standin_alloc_outstanding_bytes(void); /* their bytes */
int64_t standin_alloc_peak_bytes(void);        /* most bytes outstanding at once */
int64_t standin_alloc_total(void);             /* allocations made so far */
void standin_fail_alloc(int32_t nth);          /* nth allocation from now returns null; 0 cancels */
int64_t standin_alloc_bad_frees(void);         /* frees of blocks the host's malloc did not give */
/* The host's malloc and free themselves (exported as __wrap_malloc / __wrap_free on Linux,
 * as MAXCRT.dll's malloc / free on Windows). */
void *standin_host_malloc(size_t size);
void standin_host_free(void *block);

/* Classes and instances. */
host_class *standin_class_of(host_object *obj); /* through the object's first word */
host_class *standin_find_class(host_symbol *name_space, host_symbol *name);
int standin_class_count(host_symbol *name_space); /* classes registered in NAME_SPACE */
host_class *standin_class_at(host_symbol *name_space, int index); /* in registration order */
/* Creates an instance by class name through the class's constructor; null on failure. */
host_object *standin_instance_new(host_class *c, int32_t argc, host_atom *argv);
void standin_instance_free(host_object *obj); /* calls the destructor, frees the record */
/* Delivers a message to OBJ's inlet as the host does: a method of the class, or an attribute
 * setting, or `error: CLASS: doesn't understand "SEL"`. Any thread. */
void standin_deliver(host_object *obj, host_symbol *selector, int32_t argc, host_atom *argv);
/* Calls the class's "assist" method (kind 1 inlet, 2 outlet) into TEXT (512 bytes).
 * Returns 0 when the class has none. */
int standin_assist(host_object *obj, int32_t kind, int32_t index, char *text);
/* Reads an attribute of OBJ into VALUE. Returns 0 when the class has no such attribute. */
int standin_attr_get(host_object *obj, host_symbol *name, double *value);
/* Prints the class as registered: name, namespace, constructor and method type lists,
 * attributes with type, filter, label, style and category. */
void standin_print_class(host_class *c);

#ifdef __cplusplus
}
#endif

#endif
