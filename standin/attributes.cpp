// Attributes: attribute objects (offset attributes and parsed ones), their clip filters and
// own attributes (label, style, category, the sticky category), and setting them by message
// or by `@name value` creation arguments.
#include "standin/internal.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {
// Created on the first call and kept in a function-local static, so every attribute record is
// attached to the same class.
host_class *attribute_class() {
    static host_class *c =
        class_new("attribute", nullptr, nullptr, sizeof(standin_attr), nullptr, HOST_ARG_NOTHING);
    return c;
}

/* The host owns attribute objects: every one stays reachable until exit, also those that
 * no class keeps (the sticky category's is only read by class_sticky). */
std::vector<standin_attr *> &all_attrs = *new std::vector<standin_attr *>;

// OFFSET is the byte position of the attribute's field inside the objects of its class; a negative
// one means there is no such field, and the setter and getter then leave the object alone.
standin_attr *attr_record_new(const char *name, host_symbol *type, host_long flags,
                              host_long offset) {
    standin_attr *attr = new standin_attr;
    all_attrs.push_back(attr);
    // Clearing has to come before class_attach, or it would wipe what that puts in the object
    // header. The zeros also mean no clip filter and no own attributes yet.
    memset(attr, 0, sizeof *attr);
    class_attach(attribute_class(), &attr->ob);
    attr->name = gensym(name);
    attr->type = type;
    attr->flags = flags;
    attr->offset = offset;
    return attr;
}

// A name that is already there has its value replaced in place, even when the table is full; a new
// name beyond ATTR_OWN_MAX is dropped without a report. Names are compared as symbol pointers, so
// callers pass what gensym returned.
void attr_own_set(standin_attr *attr, host_symbol *name, const char *value) {
    attr_own *slot = nullptr;
    for (int i = 0; i < attr->own_count; i++)
        if (attr->own[i].name == name)
            slot = &attr->own[i];
    if (!slot) {
        if (attr->own_count == ATTR_OWN_MAX)
            return;
        slot = &attr->own[attr->own_count++];
    }
    slot->name = name;
    snprintf(slot->value, sizeof slot->value, "%s", value);
}

/* A double brought into the 32-bit range, truncated toward zero; NaN gives 0. */
int32_t saturate_long(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. With
    // the two limits also returned early, the cast only sees values that fit: -3.7 gives -3, 3e9
    // gives INT32_MAX.
    if (isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return (int32_t)v;
}

int is_type(const standin_attr *attr, const char *name) {
    return attr->type && strcmp(attr->type->name, name) == 0;
}
} // namespace

// The result points into the record itself, so setting the same name again changes the text under
// a caller that kept it.
const char *attr_own_value(const standin_attr *attr, const char *name) {
    host_symbol *s = gensym(name);
    for (int i = 0; i < attr->own_count; i++)
        if (attr->own[i].name == s)
            return attr->own[i].value;
    return nullptr;
}

host_object *attr_text_new(const char *name, host_symbol *type, host_long flags, const char *text) {
    standin_attr *attr = attr_record_new(name, type, flags, -1);
    snprintf(attr->text, sizeof attr->text, "%s", text ? text : "");
    return &attr->ob;
}

extern "C" host_object *attr_offset_new(const char *name, host_symbol *type, host_long flags,
                                        host_method getter, host_method setter, host_long offset) {
    (void)getter; /* the field is read and written directly */
    (void)setter;
    // Callers get the address of the embedded header and class_addattr casts it back to the
    // record, which holds only while ob is the record's first member.
    return &attr_record_new(name, type, flags, offset)->ob;
}

extern "C" host_err class_addattr(host_class *c, host_object *attr) {
    standin_attr *record = (standin_attr *)attr;
    class_sticky_apply(c, record);
    class_add_attr_record(c, record);
    return 0;
}

extern "C" host_object *class_attr_get(host_class *c, host_symbol *name) {
    standin_attr *attr = class_find_attr(c, name);
    return attr ? &attr->ob : nullptr;
}

// This only stores the limits; they take effect at the next attr_set_from_atoms, and a value
// already in an object stays as it is. A second call replaces both limits.
extern "C" host_err attr_addfilter_clip(host_object *attr, double min, double max,
                                        host_long use_min, host_long use_max) {
    standin_attr *record = (standin_attr *)attr;
    record->clip = 1;
    record->min = min;
    record->max = max;
    record->use_min = use_min;
    record->use_max = use_max;
    return 0;
}

// Each s, l, i, d or f in FORMAT takes one argument, and these are joined by single spaces: "sl"
// with the symbol foo and 5 gives "foo 5". Other characters take no argument, so the letters must
// match the types passed.
extern "C" host_err class_attr_addattr_format(host_class *c, const char *attr_name,
                                              const char *name, host_symbol *type, host_long flags,
                                              const char *format, ...) {
    (void)type;
    (void)flags;
    standin_attr *attr = class_find_attr(c, gensym(attr_name));
    if (!attr)
        return 1;
    char value[ATTR_TEXT] = "";
    va_list ap;
    va_start(ap, format);
    for (const char *f = format; *f; f++) {
        // snprintf always leaves a terminator, so used is at most sizeof value - 1 and the room
        // left never falls below one byte; text that is too long is cut.
        size_t used = strlen(value);
        const char *gap = used ? " " : "";
        if (*f == 's') {
            host_symbol *s = va_arg(ap, host_symbol *);
            snprintf(value + used, sizeof value - used, "%s%s", gap, s ? s->name : "");
        } else if (*f == 'l' || *f == 'i') {
            snprintf(value + used, sizeof value - used, "%s%ld", gap, (long)va_arg(ap, host_long));
        } else if (*f == 'd' || *f == 'f') {
            char number[32];
            standin_format_number(number, sizeof number, va_arg(ap, double));
            snprintf(value + used, sizeof value - used, "%s%s", gap, number);
        }
    }
    va_end(ap);
    attr_own_set(attr, gensym(name), value);
    return 0;
}

extern "C" host_err class_attr_addattr_parse(host_class *c, const char *attr_name, const char *name,
                                             host_symbol *type, host_long flags, const char *text) {
    (void)type;
    (void)flags;
    standin_attr *attr = class_find_attr(c, gensym(attr_name));
    if (!attr)
        return 1;
    attr_own_set(attr, gensym(name), text ? text : "");
    return 0;
}

// Only the first atom counts. The number is made whole for a long, clipped, then stored by the
// attribute's type.
void attr_set_from_atoms(host_object *obj, standin_attr *attr, int32_t argc, host_atom *argv) {
    double v;
    if (argc < 1 || !atom_number(&argv[0], &v)) {
        console_printf("error", obj, "attribute %s needs a number", attr->name->name);
        return;
    }
    if (attr->offset < 0)
        return;
    if (is_type(attr, "long"))
        v = saturate_long(v);
    // The minimum goes first, so the maximum wins should the two limits cross.
    if (attr->clip && attr->use_min && v < attr->min)
        v = attr->min;
    if (attr->clip && attr->use_max && v > attr->max)
        v = attr->max;
    char *field = (char *)obj + attr->offset;
    if (is_type(attr, "long")) {
        // Clipping may have put in a limit with a fraction or beyond 32 bits, so the value is
        // converted again.
        int32_t stored = saturate_long(v);
        /* the host's scheduler threads may set it at the same time: one 32-bit store */
        if ((uintptr_t)field % sizeof stored == 0)
            __atomic_store_n((int32_t *)(void *)field, stored, __ATOMIC_RELAXED);
        else
            memcpy(field, &stored, sizeof stored);
    } else if (is_type(attr, "float32")) {
        float stored = (float)v;
        memcpy(field, &stored, sizeof stored);
    } else if (is_type(attr, "float64")) {
        memcpy(field, &v, sizeof v);
    } else {
        standin_fault("attribute %s of type %s cannot be set", attr->name->name,
                      attr->type ? attr->type->name : "none");
    }
}

// VALUE is written only when 1 is returned; an unknown name, an attribute without a field or
// another type gives 0.
extern "C" int standin_attr_get(host_object *obj, host_symbol *name, double *value) {
    standin_attr *attr = class_find_attr(standin_class_of(obj), name);
    if (!attr || attr->offset < 0)
        return 0;
    const char *field = (const char *)obj + attr->offset;
    if (is_type(attr, "long")) {
        int32_t stored;
        memcpy(&stored, field, sizeof stored);
        *value = stored;
    } else if (is_type(attr, "float32")) {
        float stored;
        memcpy(&stored, field, sizeof stored);
        *value = stored;
    } else if (is_type(attr, "float64")) {
        memcpy(value, field, sizeof *value);
    } else {
        return 0;
    }
    return 1;
}

// With 5 @a 1 2 @b 3, the 5 is skipped, @a gets the atoms 1 and 2, and @b gets 3.
void attr_args_apply(host_object *obj, int32_t argc, host_atom *argv) {
    host_class *c = standin_class_of(obj);
    for (int32_t i = 0; i < argc; i++) {
        if (argv[i].type != HOST_ARG_SYM || !argv[i].w.s || argv[i].w.s->name[0] != '@')
            continue; /* not an attribute setting: ignored, as the host does */
        int32_t values = 0;
        while (i + 1 + values < argc &&
               !(argv[i + 1 + values].type == HOST_ARG_SYM && argv[i + 1 + values].w.s &&
                 argv[i + 1 + values].w.s->name[0] == '@'))
            values++;
        host_symbol *name = gensym(argv[i].w.s->name + 1);
        standin_attr *attr = class_find_attr(c, name);
        // A name with no values passes a count of 0, which the setter reports before it reads any
        // atom.
        if (attr)
            attr_set_from_atoms(obj, attr, values, argv + i + 1);
        else
            console_printf("error", obj, "doesn't understand \"%s\"", name->name);
        // Values of an unknown name are stepped over too.
        i += values;
    }
}
