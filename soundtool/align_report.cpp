// What `align` tells its user: the table for people, the JSON object for programs.
#include "align_report.h"

#include "text_escape.h"

int report_table(FILE *f, const report_row *rows, int count, int32_t common_peak,
                 const char *plot) {
    /* Names are padded by the columns they take, so that the numbers stand under their
       headings whatever the letters. */
    int width = 4;
    for (int i = 0; i < count; i++) {
        int n = text_columns(rows[i].input);
        width = n > width ? n : width;
    }
    /* The numbers' columns: 8 wide, or as wide as their longest (frames past 99999999). */
    int w[4] = {8, 8, 8, 8};
    for (int i = 0; i < count; i++) {
        const long long v[4] = {rows[i].peak, rows[i].shift, (long long)rows[i].frames,
                                rows[i].channels};
        for (int c = 0; c < 4; c++) {
            const int n = snprintf(nullptr, 0, "%lld", v[c]);
            w[c] = n > w[c] ? n : w[c];
        }
    }
    fprintf(f, "%-*s  %*s  %*s  %*s  %*s\n", width, "file", w[0], "peak", w[1], "shift", w[2],
            "frames", w[3], "channels");
    for (int i = 0; i < count; i++)
        fprintf(f, "%s%*s  %*d  %*d  %*lld  %*d\n", rows[i].input,
                width - text_columns(rows[i].input), "", w[0], (int)rows[i].peak, w[1],
                (int)rows[i].shift, w[2], (long long)rows[i].frames, w[3], rows[i].channels);
    fprintf(f, "common peak index: %d\n", (int)common_peak);
    for (int i = 0; i < count; i++)
        fprintf(f, "wrote %s\n", rows[i].output);
    if (plot)
        fprintf(f, "wrote %s\n", plot);
    return ferror(f) ? 1 : 0;
}

int report_json(FILE *f, const report_row *rows, int count, int32_t common_peak) {
    fprintf(f, "{\"common_peak\": %d, \"files\": [", (int)common_peak);
    for (int i = 0; i < count; i++) {
        fputs(i ? ", {\"input\": " : "{\"input\": ", f);
        text_write_json(f, rows[i].input);
        fputs(", \"output\": ", f);
        text_write_json(f, rows[i].output);
        fprintf(f, ", \"peak\": %d, \"shift\": %d, \"frames\": %lld, \"channels\": %d}",
                (int)rows[i].peak, (int)rows[i].shift, (long long)rows[i].frames, rows[i].channels);
    }
    fputs("]}\n", f);
    return ferror(f) ? 1 : 0;
}
