/* The host operations and records that crestsync~ uses from MaxAPI.dll: symbols, atoms,
 * objects, console, messages to objects, the deferred queue, outlets, class and attribute
 * registration. Our own declarations, covering only what the external calls.
 *
 * Two hosts are built for, one at a time (the build defines CRESTSYNC_HOST_MAX64 for the
 * second): the 32-bit host of Max 6.1 and 7 (host/max32/) and the 64-bit host of Max 8 and 9
 * (host/max64/). What both ask for in the same way is declared here; each host's folder holds
 * the records (max_types.h) and calls (max_calls.h) whose widths or names differ and, where
 * the two hosts ask for one thing differently, one small inline function of the same name.
 *
 * All of these are called on the host's main thread, except defer(), which any thread may
 * call. Integers the host calls "long" are 32-bit signed on every build. */
#ifndef CRESTSYNC_HOST_MAX_API_H
#define CRESTSYNC_HOST_MAX_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t host_long; /* the host's "long": 32-bit signed on both hosts */

/* An interned name. The same text always gives the same record, so symbols are compared
 * by address. The host owns the record; it lives for the life of the process. */
typedef struct host_object host_object;
typedef struct host_symbol {
    const char *name;   /* first word: the name text; never written */
    host_object *bound; /* second word: the object bound to the name, or null */
} host_symbol;

/* Plain object header: four pointer-sized words (16 bytes on 32-bit builds, 32 on 64-bit
 * ones). Its first word leads to the class record; the others are the host's and are never
 * touched by the external. */
struct host_object {
    void *class_table;
    void *host_words[3];
};

/* Argument types: tags of atoms (1 to 4) and codes of argument-type lists (0, 8, 9). The
 * host passes and returns them as "long", never as an enum. */
enum {
    HOST_ARG_NOTHING = 0, /* ends an argument-type list */
    HOST_ARG_LONG = 1,
    HOST_ARG_FLOAT = 2,
    HOST_ARG_SYM = 3,
    HOST_ARG_OBJ = 4,
    HOST_ARG_GIMME = 8, /* the function gets selector, count and atoms, whatever they are */
    HOST_ARG_CANT = 9   /* not a patch message: the host calls it with arguments of its own */
};

typedef struct host_class host_class; /* opaque: the host's class record */
typedef void (*host_method)(void);    /* any function, cast back by the host on calling */

#ifdef __cplusplus
}
#endif

/* host_err, host_atom_long, host_atom, host_instance_header and the counts whose widths
 * differ between the two hosts. */
#if defined(CRESTSYNC_HOST_MAX64)
#include "host/max64/max_types.h"
#else
#include "host/max32/max_types.h"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Symbols: the symbol for a text; never null. */
host_symbol *gensym(const char *text);

/* Console: one line attributed to x; fmt holds at most one %s. */
void object_error(host_object *x, const char *fmt, ...);
void object_warn(host_object *x, const char *fmt, ...);

/* Atoms. atom_getsym gives the empty symbol for an atom that holds no symbol. */
host_long atom_gettype(const host_atom *a);
host_symbol *atom_getsym(const host_atom *a);
host_err atom_setlong(host_atom *a, host_atom_long value);
host_err atom_setfloat(host_atom *a, double value);

/* A typed message to an object, handled when the call returns. rv may be filled by the
 * receiver; the external never reads it. */
host_err object_method_typed(host_object *x, host_symbol *selector, host_long argc, host_atom *argv,
                             host_atom *rv);

/* Deferred queue: the host copies the atoms and later calls fn(x, selector, argc, atoms)
 * on its main thread (the 64-bit host at once when defer is called there). Safe to call from
 * any thread. */
typedef void (*host_deferred_fn)(host_object *x, host_symbol *selector, host_defer_count argc,
                                 host_atom *argv);
void *defer(host_object *x, host_deferred_fn fn, host_symbol *selector, host_defer_count argc,
            host_atom *argv);

/* Outlets, owned by the host. */
void *bangout(host_object *owner);
void *outlet_bang(void *outlet);

/* Classes. The type lists after `type` and after `name` end with HOST_ARG_NOTHING. */
host_class *class_new(const char *name, host_method new_fn, host_method free_fn, host_long size,
                      host_method menu_fn, host_type_code type, ...);
host_err class_addmethod(host_class *c, host_method fn, const char *name, ...);
host_err class_register(host_symbol *name_space, host_class *c);
void *object_alloc(host_class *c); /* a zeroed record of the class's size, or null */

/* Attributes. The host owns every attribute object. */
host_err class_sticky(host_class *c, host_symbol *sticky, host_symbol *name, host_object *attr);
host_err class_sticky_clear(host_class *c, host_symbol *sticky, host_symbol *name);
host_object *attr_offset_new(const char *name, host_symbol *type, host_long flags,
                             host_method getter, host_method setter, host_long offset);
host_err class_addattr(host_class *c, host_object *attr);
host_object *class_attr_get(host_class *c, host_symbol *name);
host_err attr_addfilter_clip(host_object *attr, double min, double max, host_long use_min,
                             host_long use_max);
host_err class_attr_addattr_format(host_class *c, const char *attr_name, const char *name,
                                   host_symbol *type, host_long flags, const char *format, ...);
host_err class_attr_addattr_parse(host_class *c, const char *attr_name, const char *name,
                                  host_symbol *type, host_long flags, const char *text);

#ifdef __cplusplus
}
#endif

/* The calls whose widths or names differ between the two hosts. */
#if defined(CRESTSYNC_HOST_MAX64)
#include "host/max64/max_calls.h"
#else
#include "host/max32/max_calls.h"
#endif

#endif
