/* The align job: one align or alignto request from the parse to the bang. */
#ifndef CRESTSYNC_ALIGN_ALIGN_JOB_H
#define CRESTSYNC_ALIGN_ALIGN_JOB_H

#include "host/max_api.h"

/* Run by the host's deferred queue on its main thread for a crestsync~ instance `x`: the
 * selector "align" aligns the named buffers in place, any other selector (alignto) writes
 * source i, aligned, into target i. Bangs the outlet when every target was written. */
void crestsync_align_deferred(host_object *x, host_symbol *selector, host_defer_count argc,
                              host_atom *argv);

#endif
