// The `align` command of crestsync-host: aligns the peaks of sound files with the module and
// writes the aligned files.
#pragma once

/* ARGV holds the words after "align". Returns the exit status: 0 when the module banged, 1
   when it reported an error, 2 for usage errors and unreadable or unsupported files. */
int align_files_main(int argc, char **argv); /* returns the exit status */

/* Undoes a run in progress (its temporaries, placed files and made folders), for a driver
   that must stop at once. Nothing when no run is in progress. */
void align_files_abandon(void);
