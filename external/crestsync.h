/* The crestsync~ class: its instance record, the class global and the handlers the host
 * calls. Registration lives in crestsync_class.cpp, the handlers in crestsync_object.cpp, and
 * each host's entry in external/max32/ or external/max64/. */
#ifndef CRESTSYNC_EXTERNAL_CRESTSYNC_H
#define CRESTSYNC_EXTERNAL_CRESTSYNC_H

#include "host/max_api.h"

#include <stdint.h>

/* One instance. The host allocates it (object_alloc) and reads and writes the three
 * attribute fields directly; the align job reads them when it runs. */
typedef struct crestsync_object {
    host_instance_header header; /* the host's; never touched here */
    int32_t resize;              /* 0: targets keep their length; else resized. Default 1 */
    int32_t writechan;           /* channel written, from 1; the host clips it to 1..4 */
    int32_t readchan;            /* channel read, from 1; the host clips it to 1..4 */
    void *bang_outlet;           /* the only outlet; bangs when every write succeeded */
} crestsync_object;

/* The class, set once at load and read by the constructor. */
extern host_class *crestsync_class;

/* Registers the class with its methods and attributes in the box namespace, then prepares
 * the buffer access layer. Called once by the module's entry, on the host's main thread. */
void crestsync_register_class(void);

/* Adds the methods that this module's host asks of the class besides align, alignto and
 * assist (defined by each host's entry). */
void crestsync_add_host_methods(host_class *c);

/* Constructor (argument-type list 8, 0): the record with its outlet, attributes at 1, then
 * the typed-in attribute settings. Null when the host gives no record. Main thread. */
void *crestsync_new(host_symbol *selector, host_long argc, host_atom *argv);

/* Destructor: the instance owns nothing of its own. */
void crestsync_free(crestsync_object *x);

/* Assistance: kind 1 asks about the inlet, any other kind about the outlet. */
void crestsync_assist(crestsync_object *x, void *box, host_long kind, host_long index, char *text);

/* Handler of align and alignto, on whatever thread the host delivers them: hands the
 * message unchanged to the deferred queue, where crestsync_align_deferred does the work. */
void crestsync_align(crestsync_object *x, host_symbol *selector, host_long argc, host_atom *argv);

#endif
