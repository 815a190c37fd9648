// The calls of the 64-bit host that the 32-bit one lacks or shapes otherwise: an object's class
// name, object_free (the module frees its buffer references with it), attribute_new_format and
// attr_args_process with its 16-bit count.
#include "standin/internal.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

extern "C" host_symbol *object_classname(void *x) {
    if (!x)
        return nullptr;
    return standin_class_of((host_object *)x)->name;
}

/* Runs the class's free function, then releases the record; only records of object_alloc
 * (buffer references, instances) are freed here. */
extern "C" host_err object_free(void *x) {
    require_main_thread("object_free");
    if (!x)
        return 0;
    standin_instance_free((host_object *)x);
    return 0;
}

/* Format codes: "s" a symbol, "l" an integer, "f" a double; the values are kept as text. */
extern "C" host_object *attribute_new_format(const char *name, host_symbol *type, host_long flags,
                                             const char *format, ...) {
    char text[ATTR_TEXT] = "";
    va_list ap;
    va_start(ap, format);
    for (const char *f = format ? format : ""; *f; f++) {
        size_t used = strlen(text);
        const char *gap = used ? " " : "";
        if (*f == 's') {
            host_symbol *s = va_arg(ap, host_symbol *);
            snprintf(text + used, sizeof text - used, "%s%s", gap, s ? s->name : "");
        } else if (*f == 'l') {
            snprintf(text + used, sizeof text - used, "%s%lld", gap,
                     (long long)va_arg(ap, host_atom_long));
        } else if (*f == 'f') {
            char number[32];
            standin_format_number(number, sizeof number, va_arg(ap, double));
            snprintf(text + used, sizeof text - used, "%s%s", gap, number);
        }
    }
    va_end(ap);
    return attr_text_new(name, type, flags, text);
}

extern "C" void attr_args_process(void *x, host_args_count argc, host_atom *argv) {
    attr_args_apply((host_object *)x, argc, argv);
}
