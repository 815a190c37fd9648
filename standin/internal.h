/* Declarations shared by the stand-in's own files: the class record, attribute objects,
 * the main-thread check and the console lines. Not part of the stand-in's interface. */
#ifndef CRESTSYNC_STANDIN_INTERNAL_H
#define CRESTSYNC_STANDIN_INTERNAL_H

#include "standin/standin.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

/* An object's first word points at table[CLASS_TABLE_PLACE] of its class record; the word
 * STANDIN_CLASS_BACK bytes before that place, table[0], holds the class record's address.
 * STANDIN_CLASS_BACK is 16 on 32-bit builds (the host's) and 32 on 64-bit builds. */
enum { CLASS_TABLE_PLACE = 4, CLASS_TABLE_WORDS = 8 };
#define STANDIN_CLASS_BACK (CLASS_TABLE_PLACE * sizeof(void *))

struct standin_class_info; /* methods, attributes, registration: classes.cpp */

struct host_class {
    host_symbol *name; /* first word: the class-name symbol */
    void *table[CLASS_TABLE_WORDS];
    standin_class_info *info;
};

/* Stand-in classes mark their instances' kind (STANDIN_BUFFER ...); others are 0. */
void class_set_kind(host_class *c, int kind);
int class_kind(host_class *c);
/* Points OBJ's first word into C's table. */
void class_attach(host_class *c, void *obj);

/* Attribute objects (the host owns them). Plain data so that the header comes first. */
enum { ATTR_TEXT = 128, ATTR_OWN_MAX = 8 };
struct attr_own {
    host_symbol *name; /* label, style, category ... */
    char value[ATTR_TEXT];
};
struct standin_attr {
    host_object ob;
    host_symbol *name;
    host_symbol *type; /* "long": a 32-bit field at offset */
    host_long flags;
    host_long offset;     /* -1: not an offset attribute */
    char text[ATTR_TEXT]; /* attribute_new_parse's parsed text */
    int clip;
    double min, max;
    host_long use_min, use_max;
    int own_count;
    attr_own own[ATTR_OWN_MAX];
};
void class_add_attr_record(host_class *c, standin_attr *attr);
standin_attr *class_find_attr(host_class *c, host_symbol *name);
int class_attr_count(host_class *c);
standin_attr *class_attr_at(host_class *c, int index);
void class_sticky_apply(host_class *c, standin_attr *attr);
/* Sets an attribute from message atoms, through its filter. Prints an error attributed to
 * OBJ and changes nothing when the atoms hold no number. */
void attr_set_from_atoms(host_object *obj, standin_attr *attr, int32_t argc, host_atom *argv);
const char *attr_own_value(const standin_attr *attr, const char *name); /* null when unset */

/* Stand-in object records (buffer~, wavestore~, coll) have their bookkeeping here. */
void object_trace_message(host_object *obj, host_symbol *selector, int32_t argc,
                          const host_atom *argv);

/* Faults: prints `fault: OP called off the main thread` when not on the main thread. */
int on_main_thread(void);
void require_main_thread(const char *operation);
void main_thread_set(void);

/* A console line attributed to OBJ's class: `KIND: CLASS: TEXT`. */
void console_line(const char *kind, host_object *obj, const char *fmt, va_list ap);
void console_printf(const char *kind, host_object *obj, const char *fmt, ...);

/* Checks of the deferred queue over every buffer object (buffer_objects.cpp): the in-use
 * counters are noted before the queue runs and, when jobs ran, compared after it; in between,
 * the samples of a buffer~ whose claim (the 64-bit host's lock) was released must not change
 * until the next claim. */
void buffers_begin_run(void);
void buffers_end_run(int jobs_ran);
void buffers_register_classes(void);

/* Claims of a buffer~'s samples, counted in its in-use word: the samples, or null (and no
 * claim) when OBJ is no valid buffer~. Releasing without a claim is a fault, and changes
 * nothing. */
float *buffer_claim(host_object *obj);
void buffer_unclaim(host_object *obj);

/* The host's side of buffer references (max32/ has none, max64/ the 64-bit host's): the
 * owners of references to BUFFER are told that it changed, and every job must have freed
 * the references it made. */
void references_notify_owners(host_object *buffer);
void references_check_after_job(void);

/* The method of class C under NAME, or null. */
host_method class_method(host_class *c, host_symbol *name);

/* An attribute object holding TEXT (attribute_new_parse and attribute_new_format). */
host_object *attr_text_new(const char *name, host_symbol *type, host_long flags, const char *text);

/* Applies the `@name value...` settings among ARGV (attr_args_process of either host). */
void attr_args_apply(host_object *obj, int32_t argc, host_atom *argv);

/* Outlets made by bangout for OWNER are freed with it (outlets.cpp). */
void outlets_free_owned(host_object *owner);

/* Atom value as a number (long or float); returns 0 for a symbol or other atom. */
int atom_number(const host_atom *a, double *value);

#endif
