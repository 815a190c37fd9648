/* The entry of the module for the 64-bit host (crestsync~.mxe64): ext_main() registers the
 * class, with the "notify" method this host asks of every object that holds buffer
 * references. */
#include "buffers/max64/reference_notify.h"
#include "external/crestsync.h"

/* The host's notifications about buffers the instance holds references to, passed on to
 * those references (held only during a buffer operation of a job). Main thread. */
static host_err crestsync_notify(crestsync_object *x, host_symbol *s, host_symbol *msg,
                                 void *sender, void *data) {
    return buffer_forward_notify(&x->header.ob, s, msg, sender, data);
}

void crestsync_add_host_methods(host_class *c) {
    class_addmethod(c, (host_method)crestsync_notify, "notify", HOST_ARG_CANT, HOST_ARG_NOTHING);
}

/* Called once by the host when it loads the module, on its main thread. `resources` is the
 * host's and is not used. No result of the registration calls is examined. */
extern "C" __attribute__((visibility("default"))) void ext_main(void *resources) {
    (void)resources;
    crestsync_register_class();
}
