// What `align` tells its user on standard output: the table with the "wrote" lines, or one
// JSON object.
#pragma once

#include <stdint.h>
#include <stdio.h>

/* One aligned file as reported. */
struct report_row {
    const char *input;
    const char *output;
    int32_t peak;   /* frame of the read channel's peak in the input */
    int32_t shift;  /* leading frames of silence */
    int64_t frames; /* frames of the output */
    int channels;   /* channels of the output */
};

/* The table (file, peak, shift, frames, channels), the common peak, then a "wrote" line per
   output and for the plot (PLOT, or null). Returns 0, or nonzero after a write error. */
int report_table(FILE *f, const report_row *rows, int count, int32_t common_peak, const char *plot);

/* {"common_peak": N, "files": [{"input": ..., "output": ..., "peak": P, "shift": S,
   "frames": F, "channels": C}, ...]} on one line. Returns 0, or nonzero after a write error. */
int report_json(FILE *f, const report_row *rows, int count, int32_t common_peak);
