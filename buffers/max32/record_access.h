/* The 32-bit host's records read in place: the chain from an object's first word to its
 * class name (the class check). The rest of the record reading is buffer_host.cpp's. */
#ifndef CRESTSYNC_BUFFERS_MAX32_RECORD_ACCESS_H
#define CRESTSYNC_BUFFERS_MAX32_RECORD_ACCESS_H

#include "host/max_api.h"

/* The class-name symbol of a host object (not null), by three reads of its records. */
host_symbol *buffer_class_name(const host_object *object);

#endif
