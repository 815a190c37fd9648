// The options of `crestsync-host align`, read the way getopt users expect, and its help.
#pragma once

#include <stdint.h>
#include <stdio.h>

enum { ALIGN_MOST_FILES = 128 }; /* the module's limit of target/source pairs */

struct align_options {
    int32_t channel;  /* the channel whose peak decides each file's shift, 1 to 4 */
    const char *dir;  /* the folder the outputs go to */
    const char *plot; /* the SVG picture's path, or null */
    int force;        /* existing outputs may be replaced */
    int mono;         /* outputs hold only the read channel */
    int as_float;     /* outputs are 32-bit float WAV files */
    int json;         /* the report is one JSON object */
    int count;        /* input files */
    char **files;     /* their paths, in order */
};

/* Reads the words after "align" (ARGV is reordered, as getopt does); FILES must have room for
   ARGC entries. Returns -1 when the run should go on, otherwise the exit status: 0 after
   --help, 2 after a usage error (one line and the usage on standard error). */
int align_options_parse(int argc, char **argv, align_options *opt);

/* The usage line of `align`, and the whole help (usage, options, exit status). */
void align_usage_line(FILE *f);
void align_help(FILE *f);
