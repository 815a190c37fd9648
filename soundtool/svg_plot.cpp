// The picture of an alignment as SVG: per file a row with the waveform before (grey) and
// after (blue), each drawn as a min/max envelope per pixel column so the file stays small
// whatever the lengths; a shared time axis and a vertical line at the common peak.
#include "svg_plot.h"

#include "text_escape.h"

#include <math.h>

static const int LABEL_WIDTH = 220;
static const int PLOT_WIDTH = 760;
static const int MARGIN = 20;
static const int TRACE_HEIGHT = 56;
static const int ROW_GAP = 18;
static const int AXIS_HEIGHT = 44;

/* Largest magnitude of the finite samples, so a row is scaled to its own level. */
static float level_of(const float *v, int32_t n) {
    float level = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        float a = fabsf(v[i]);
        if (isfinite(a) && a > level)
            level = a;
    }
    return level;
}

/* One trace as a closed polygon: the upper edge of the per-column maxima left to right, then
   the lower edge of the minima back. Columns cover [0, span) frames; samples past the end of
   the trace leave their columns out. */
static void write_trace(FILE *f, const float *v, int32_t n, int64_t span, float level, int top,
                        const char *colour) {
    const double mid = top + TRACE_HEIGHT / 2.0;
    const double half = TRACE_HEIGHT / 2.0 - 2.0;
    int columns = 0;
    float lo[PLOT_WIDTH], hi[PLOT_WIDTH];
    for (int c = 0; c < PLOT_WIDTH; c++) {
        int64_t first = span * c / PLOT_WIDTH;
        int64_t end = span * (c + 1) / PLOT_WIDTH;
        if (end <= first)
            end = first + 1;
        if (first >= n)
            break;
        if (end > n)
            end = n;
        float a = INFINITY, b = -INFINITY;
        for (int64_t i = first; i < end; i++) {
            if (!isfinite(v[i]))
                continue;
            a = v[i] < a ? v[i] : a;
            b = v[i] > b ? v[i] : b;
        }
        if (a > b)
            a = b = 0.0f;
        lo[c] = a / level;
        hi[c] = b / level;
        columns = c + 1;
    }
    fprintf(f, "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", LABEL_WIDTH,
            mid, LABEL_WIDTH + PLOT_WIDTH, mid);
    if (columns == 0)
        return;
    fprintf(f, "<path fill=\"%s\" stroke=\"%s\" stroke-width=\"0.6\" d=\"M", colour, colour);
    for (int c = 0; c < columns; c++)
        fprintf(f, " %d %.1f", LABEL_WIDTH + c, mid - hi[c] * half);
    fprintf(f, " %d %.1f", LABEL_WIDTH + columns, mid - hi[columns - 1] * half);
    fprintf(f, " %d %.1f", LABEL_WIDTH + columns, mid - lo[columns - 1] * half);
    for (int c = columns - 1; c >= 0; c--)
        fprintf(f, " %d %.1f", LABEL_WIDTH + c, mid - lo[c] * half);
    fputs(" Z\"/>\n", f);
}

/* The x coordinate of a frame on the shared axis. */
static double frame_x(int64_t frame, int64_t span) {
    return LABEL_WIDTH + (double)PLOT_WIDTH * (double)frame / (double)span;
}

/* A round step (1, 2 or 5 times a power of ten) that gives four to ten steps over RANGE. */
static double round_step(double range) {
    double raw = (range > 0.0 ? range : 1.0) / 8.0;
    double step = pow(10.0, floor(log10(raw)));
    if (step * 5.0 <= raw * 1.5)
        return step * 5.0;
    if (step * 2.0 <= raw * 1.5)
        return step * 2.0;
    return step;
}

/* Ticks at a round step, in milliseconds when the rate is known and in frames otherwise. */
static void write_axis(FILE *f, int64_t span, double rate, const char *rate_text, int top) {
    const int in_ms = rate > 0.0 && isfinite(rate);
    const double frames_per_unit = in_ms ? rate / 1000.0 : 1.0;
    const double range = (double)span / frames_per_unit;
    const double step = round_step(range);
    fprintf(f, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#333\"/>\n", LABEL_WIDTH,
            top, LABEL_WIDTH + PLOT_WIDTH, top);
    for (int k = 0; k * step <= range; k++) {
        double x = LABEL_WIDTH + PLOT_WIDTH * (k * step) / range;
        fprintf(f, "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#333\"/>\n", x, top,
                x, top + 5);
        fprintf(f, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%g</text>\n", x, top + 18,
                k * step);
    }
    fprintf(f, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s (%lld frames",
            LABEL_WIDTH + PLOT_WIDTH / 2, top + 36, in_ms ? "time in ms" : "time in frames",
            (long long)span);
    if (in_ms)
        fprintf(f, " at %s Hz", rate_text);
    fputs(")</text>\n", f);
}

int svg_plot_write(FILE *f, const svg_plot_row *rows, int count, int32_t common_peak, double rate,
                   const char *rate_text) {
    int64_t span = 1;
    for (int r = 0; r < count; r++) {
        span = rows[r].before_frames > span ? rows[r].before_frames : span;
        span = rows[r].after_frames > span ? rows[r].after_frames : span;
    }
    const int row_height = 2 * TRACE_HEIGHT + ROW_GAP;
    const int width = LABEL_WIDTH + PLOT_WIDTH + MARGIN;
    const int plots_top = MARGIN + 30;
    const int height = plots_top + count * row_height + AXIS_HEIGHT + MARGIN;

    fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    fprintf(f,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 "
            "%d %d\" font-family=\"sans-serif\" font-size=\"12\">\n",
            width, height, width, height);
    fprintf(f, "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", width, height);
    fprintf(f,
            "<text x=\"%d\" y=\"%d\" font-size=\"14\">Peak alignment: before (grey) and after "
            "(blue); common peak at frame %d</text>\n",
            MARGIN, MARGIN + 8, (int)common_peak);

    for (int r = 0; r < count; r++) {
        const svg_plot_row *row = &rows[r];
        int top = plots_top + r * row_height;
        float level = level_of(row->before, row->before_frames);
        float after_level = level_of(row->after, row->after_frames);
        level = after_level > level ? after_level : level;
        if (level == 0.0f)
            level = 1.0f;
        fputs("<text x=\"10\" y=\"", f);
        fprintf(f, "%d\" font-weight=\"bold\">", top + TRACE_HEIGHT / 2);
        text_write_xml(f, row->label);
        fputs("</text>\n", f);
        fprintf(f,
                "<text x=\"10\" y=\"%d\" fill=\"#555\">peak %d, shift %d</text>\n"
                "<text x=\"%d\" y=\"%d\" fill=\"#888\" text-anchor=\"end\">before</text>\n"
                "<text x=\"%d\" y=\"%d\" fill=\"#1f5fbf\" text-anchor=\"end\">after</text>\n",
                top + TRACE_HEIGHT / 2 + 16, (int)row->peak, (int)(common_peak - row->peak),
                LABEL_WIDTH - 6, top + TRACE_HEIGHT / 2 + 4, LABEL_WIDTH - 6,
                top + TRACE_HEIGHT + TRACE_HEIGHT / 2 + 4);
        write_trace(f, row->before, row->before_frames, span, level, top, "#999");
        write_trace(f, row->after, row->after_frames, span, level, top + TRACE_HEIGHT, "#1f5fbf");
        double px = frame_x(row->peak, span);
        fprintf(f,
                "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#999\" "
                "stroke-dasharray=\"2 2\"/>\n",
                px, top, px, top + TRACE_HEIGHT);
    }

    int axis_top = plots_top + count * row_height;
    double cx = frame_x(common_peak, span);
    fprintf(
        f,
        "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#d22\" stroke-width=\"1.2\"/>\n"
        "<text x=\"%.1f\" y=\"%d\" fill=\"#d22\">common peak %d</text>\n",
        cx, plots_top - 6, cx, axis_top, cx + 4, plots_top - 8, (int)common_peak);
    write_axis(f, span, rate, rate_text, axis_top);
    fputs("</svg>\n", f);
    return ferror(f) ? 1 : 0;
}
