// Start-up of the stand-in host: the main thread and the host's own classes.
#include "standin/standin.h"

extern "C" void standin_init(void) {}
