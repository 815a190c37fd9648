/* The script runner of crestsync-host: one command a line, against the stand-in and the
 * module's instance. */
#ifndef CRESTSYNC_DRIVER_SCRIPT_H
#define CRESTSYNC_DRIVER_SCRIPT_H

#include <stdio.h>

/* Runs the script read from IN. Returns the exit status: 0 when it ran to its end, 2 after a
 * script error (one line on standard error naming the line number). */
int script_run(FILE *in);

#endif
