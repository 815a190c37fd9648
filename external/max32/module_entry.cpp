/* The entry of the module for the 32-bit host (crestsync~.mxe, and the Linux modules built
 * like it): main() registers the class; the class needs no methods of this host's own. */
#include "external/crestsync.h"

void crestsync_add_host_methods(host_class *c) {
    (void)c;
}

/* Called once by the host when it loads the module, on its main thread; returns 0. No
 * result of the registration calls is examined. */
extern "C" __attribute__((visibility("default"))) int main(void) {
    crestsync_register_class();
    return 0;
}
