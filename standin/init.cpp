// Start-up of the stand-in host: the main thread and the host's own classes.
#include "standin/internal.h"

extern "C" void standin_init(void) {
    main_thread_set();
    buffers_register_classes();
}
