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
    fprintf(f, "%-*s  %8s  %8s  %8s  %8s\n", width, "file", "peak", "shift", "frames", "channels");
    for (int i = 0; i < count; i++)
        fprintf(f, "%s%*s  %8d  %8d  %8lld  %8d\n", rows[i].input,
                width - text_columns(rows[i].input), "", (int)rows[i].peak, (int)rows[i].shift,
                (long long)rows[i].frames, rows[i].channels);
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
