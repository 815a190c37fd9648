/* The calls of the 32-bit host (MaxAPI.dll of Max 6.1 and 7) whose widths or names are its
 * own, the entry it calls, and its sprintf. Included by host/max_api.h; malloc and free come
 * from its C runtime, MAXCRT.dll (host/max_crt.h). */
#ifndef CRESTSYNC_HOST_MAX32_MAX_CALLS_H
#define CRESTSYNC_HOST_MAX32_MAX_CALLS_H

#include <stdio.h> /* sprintf: the host's own (MaxAPI.dll), bound like malloc (max_crt.h) */

#ifdef __cplusplus
extern "C" {
#endif

/* The module's one export, called once by the host at load; returns 0. */
#define HOST_MODULE_ENTRY_NAME "main"

/* A message without arguments, handled when the call returns. */
void *object_method(host_object *x, host_symbol *selector);

/* An attribute object holding the parsed text (the sticky category's). */
host_object *attribute_new_parse(const char *name, host_symbol *type, host_long flags,
                                 const char *text);
host_err attr_args_process(void *x, host_args_count argc, host_atom *argv);

/* The attribute object of the inspector category `category`, for class_sticky. */
static inline host_object *host_category_attribute(const char *category) {
    return attribute_new_parse("category", 0, 0, category);
}

/* Writes `text`, which holds no conversion, into the host's assistance buffer: through the
 * host's sprintf, the text serving as its own format. */
static inline void host_write_text(char *buffer, const char *text) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    sprintf(buffer, text);
#pragma GCC diagnostic pop
}

#ifdef __cplusplus
}
#endif

#endif
