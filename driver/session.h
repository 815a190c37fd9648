/* The driver's session: the module loaded the host's way and the one instance of its class
 * that script commands talk to. All of these run on the main thread. */
#ifndef CRESTSYNC_DRIVER_SESSION_H
#define CRESTSYNC_DRIVER_SESSION_H

#include "host/max_api.h"

#include <stddef.h>
#include <stdint.h>

/* Initialises the stand-in, opens the module (PATH, or $CRESTSYNC_MODULE, or crestsync~ beside
 * the executable when PATH is null) and calls its `main`. Idempotent once loaded.
 * Returns 0 on success; otherwise nonzero with one line in ERR. */
int session_load_module(const char *path_or_null, char *err, size_t errlen); /* 0 ok */

/* Creates the instance by class name in the `box` namespace with the creation atoms; a second
 * call replaces the first instance. Returns 0 on success, nonzero for an unknown class or a
 * constructor that gave no record. */
int session_new_instance(const char *class_name, int32_t argc, host_atom *argv); /* 0 ok */
host_object *session_instance(void); /* null before the first successful new */

/* Delivers the message to the instance's inlet on the main thread; then the deferred queue
 * runs unless held. Returns 0, or nonzero when there is no instance. */
int session_send(const char *selector, int32_t argc, host_atom *argv);
/* The same message delivered once from each of N threads started together; returns when all
 * are delivered, then the queue runs unless held. Returns 2 when the system would not start
 * all N threads (those started have delivered). */
int session_send_threads(int32_t threads, const char *selector, int32_t argc, host_atom *argv);

/* While held, deferred jobs stay queued; releasing runs them in order. */
void session_hold(void);
void session_release(void);

/* Frees the instance and drops queued jobs; the module stays loaded. */
void session_end(void);

#endif
