// The host runtime's malloc and free under the names the module's link binds them to on Linux
// (-Wl,--wrap=malloc,--wrap=free); the host's sprintf is in host_sprintf.cpp. Windows exports
// them from DLLs.
#include "standin/standin.h"

#ifndef _WIN32
extern "C" void *__wrap_malloc(size_t size) {
    return standin_host_malloc(size);
}

extern "C" void __wrap_free(void *block) {
    standin_host_free(block);
}
#endif
