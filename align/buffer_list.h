/* Buffer list parsing: the atoms of an align or alignto message, checked entry by entry,
 * into the tables of targets, sources and lengths that the align job works from. */
#ifndef CRESTSYNC_ALIGN_BUFFER_LIST_H
#define CRESTSYNC_ALIGN_BUFFER_LIST_H

#include "host/max_api.h"

#include <stdint.h>

/* The most buffers (align) or target/source pairs (alignto) one request handles. */
enum { MAX_BUFFERS = 128 };

/* align: every atom names a buffer that is its own source and target. alignto: N targets,
 * then N sources. Returns the entry count (1..MAX_BUFFERS; entries past it are ignored),
 * with the tables and the three totals filled; or 0 after posting the first problem,
 * attributed to `x`. Rates that disagree earn a warning and do not stop the parse. A sum
 * of lengths beyond 32 bits is reported as INT32_MAX. Main thread. */
int32_t parse_buffer_list(host_object *x, host_long argc, const host_atom *argv, int32_t is_align,
                          host_symbol **sources, host_symbol **targets, int32_t *lengths,
                          int32_t *total_length, int32_t *max_length, double *sample_rate);

/* The atoms of a list that parse_buffer_list reads, into `kept` (room for 2 x MAX_BUFFERS),
 * such that parsing them gives what parsing the whole list gives: for align the first
 * MAX_BUFFERS names; for alignto with an even count the first MAX_BUFFERS targets followed by
 * their sources, with an odd count one atom. Returns the number kept. */
int32_t buffer_list_keep(int32_t is_align, host_long argc, const host_atom *argv, host_atom *kept);

#endif
