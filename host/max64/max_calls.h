/* The calls of the 64-bit host (MaxAPI.dll of Max 8 and 9) whose widths or names are its own,
 * and the entry it calls. This host has no C runtime for modules: malloc and free are bound
 * to its sysmem_newptr and sysmem_freeptr (host/max_crt.h), and there is no sprintf.
 * Included by host/max_api.h. */
#ifndef CRESTSYNC_HOST_MAX64_MAX_CALLS_H
#define CRESTSYNC_HOST_MAX64_MAX_CALLS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The module's one export, ext_main(resources), called once by the host at load (whether
 * this host also takes `main` is not known: the module exports ext_main only). */
#define HOST_MODULE_ENTRY_NAME "ext_main"

/* An attribute object holding the values of `format` ("s": one symbol). */
host_object *attribute_new_format(const char *name, host_symbol *type, host_long flags,
                                  const char *format, ...);
void attr_args_process(void *x, host_args_count argc, host_atom *argv);

/* Objects: the class-name symbol (null on failure); freeing runs the object's free function
 * and releases it (null accepted). The external frees only the buffer references it made. */
host_symbol *object_classname(void *x);
host_err object_free(void *x);

/* The host's memory, which the module takes as malloc and free: a block or null; release,
 * null accepted. */
void *sysmem_newptr(size_t size);
void sysmem_freeptr(void *block);

/* The attribute object of the inspector category `category`, for class_sticky. */
static inline host_object *host_category_attribute(const char *category) {
    return attribute_new_format("category", 0, 0, "s", gensym(category));
}

/* The room of the host's assistance buffer, with the closing NUL. */
enum { HOST_ASSIST_TEXT_BYTES = 500 };

/* Writes `text` into the host's assistance buffer, cut to fit. */
static inline void host_write_text(char *buffer, const char *text) {
    size_t n = 0;
    for (; text[n] && n + 1 < HOST_ASSIST_TEXT_BYTES; n++)
        buffer[n] = text[n];
    buffer[n] = '\0';
}

#ifdef __cplusplus
}
#endif

#endif
