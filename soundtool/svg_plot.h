// The picture of an alignment: one self-contained SVG with every file's waveform before and
// after on a shared time axis and the common peak marked.
#pragma once

#include <stdint.h>
#include <stdio.h>

/* One file of the picture: its label (any text, escaped when written), the channel that was
   read and the aligned channel as floats, and where its peak sat before. */
struct svg_plot_row {
    const char *label;
    const float *before;
    int32_t before_frames;
    const float *after;
    int32_t after_frames;
    int32_t peak;
};

/* Writes the picture of COUNT rows to F; time runs in frames at RATE (0: frames only), which
   the axis names as RATE_TEXT, and COMMON_PEAK is marked with a vertical line. Returns 0 when
   every byte was written. */
int svg_plot_write(FILE *f, const svg_plot_row *rows, int count, int32_t common_peak, double rate,
                   const char *rate_text);
