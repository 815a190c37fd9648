// The calls of the 32-bit host that the 64-bit one lacks or shapes otherwise: object_method
// without arguments, attribute_new_parse, attr_args_process with its result, and the host's
// side of buffer references, which this host does not have.
#include "standin/internal.h"

extern "C" void *object_method(host_object *x, host_symbol *selector) {
    require_main_thread("object_method");
    standin_deliver(x, selector, 0, nullptr);
    return nullptr;
}

extern "C" host_object *attribute_new_parse(const char *name, host_symbol *type, host_long flags,
                                            const char *text) {
    return attr_text_new(name, type, flags, text);
}

extern "C" host_err attr_args_process(void *x, host_args_count argc, host_atom *argv) {
    attr_args_apply((host_object *)x, argc, argv);
    return 0;
}

void references_notify_owners(host_object *buffer) {
    (void)buffer;
}

void references_check_after_job(void) {}
