// The `align` command of crestsync-host: each sound file becomes a wavestore~ source in its
// own format, the module aligns them into buffer~ targets, and every target is written as a
// mono 32-bit float WAV. Inputs are never written; nothing is written unless the module banged
// and every check passed; outputs go to a temporary name first and are renamed into place.
#include "align_files.h"

#include <stdio.h>

#if defined(CRESTSYNC_HAVE_SNDFILE) && !defined(_WIN32)

#include "session.h"
#include "sound_files.h"
#include "standin/standin.h"
#include "svg_plot.h"

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const int MOST_FILES = 128; /* the module's limit of target/source pairs */
static const char *USAGE =
    "usage: crestsync-host align [--channel N] [-o DIR] [--plot FILE.svg] [--force] FILE...";

struct align_options {
    int32_t channel;
    const char *dir;
    const char *plot;
    int force;
    int count;
    char **files;
};

/* What the module printed while it ran: every line is shown; the outcome is read off them. */
struct run_outcome {
    int bangs;
    int errors;
    int faults;
};

static void collect_line(const char *line, void *ctx) {
    run_outcome *outcome = (run_outcome *)ctx;
    if (strcmp(line, "bang") == 0) {
        outcome->bangs++;
        return;
    }
    if (strncmp(line, "error: ", 7) == 0)
        outcome->errors++;
    if (strncmp(line, "fault: ", 7) == 0)
        outcome->faults++;
    printf("%s\n", line);
    fflush(stdout);
}

/* One usage problem: the line, the usage, exit status 2. */
static int usage_error(const char *fmt, const char *arg) {
    fputs("align: ", stderr);
    fprintf(stderr, fmt, arg);
    fprintf(stderr, "\n%s\n", USAGE);
    return 2;
}

/* Options may come before, between or after the files; "--" ends the options. FILES is
   filled in order and has room for ARGC entries. */
static int parse_options(int argc, char **argv, align_options *opt, int *status) {
    opt->channel = 1;
    opt->dir = "aligned";
    opt->plot = NULL;
    opt->force = 0;
    opt->count = 0;
    int options_done = 0;
    for (int i = 0; i < argc; i++) {
        const char *arg = argv[i];
        if (options_done || arg[0] != '-' || arg[1] == '\0') {
            opt->files[opt->count++] = argv[i];
            continue;
        }
        if (strcmp(arg, "--") == 0) {
            options_done = 1;
            continue;
        }
        if (strcmp(arg, "--force") == 0) {
            opt->force = 1;
            continue;
        }
        int takes_value =
            strcmp(arg, "--channel") == 0 || strcmp(arg, "-o") == 0 || strcmp(arg, "--plot") == 0;
        if (!takes_value) {
            *status = usage_error("unknown option %s", arg);
            return 1;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            *status = usage_error("%s needs a value", arg);
            return 1;
        }
        const char *value = argv[++i];
        if (strcmp(arg, "--channel") == 0) {
            char *end = NULL;
            long n = strtol(value, &end, 10);
            if (*end != '\0' || n < 1 || n > 4) {
                *status = usage_error("--channel takes 1 to 4, not %s", value);
                return 1;
            }
            opt->channel = (int32_t)n;
        } else if (strcmp(arg, "-o") == 0) {
            opt->dir = value;
        } else {
            opt->plot = value;
        }
    }
    if (opt->count == 0) {
        *status = usage_error("no files given%s", "");
        return 1;
    }
    if (opt->count > MOST_FILES) {
        char n[16];
        snprintf(n, sizeof n, "%d", MOST_FILES);
        *status = usage_error("at most %s files can be aligned at once", n);
        return 1;
    }
    return 0;
}

/* File I (from 0) is read into the wavestore~ "src<I+1>" and aligned into the buffer~
   "out<I+1>": names by position, so any file name will do. */
struct object_name {
    char text[24];
};

static object_name name_of(const char *kind, int i) {
    object_name n;
    snprintf(n.text, sizeof n.text, "%s%d", kind, i + 1);
    return n;
}

static host_object *source_of(int i) {
    return standin_bound(name_of("src", i).text);
}
static host_object *target_of(int i) {
    return standin_bound(name_of("out", i).text);
}

/* The last component of PATH. */
static const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static char *join_path(const char *dir, const char *name) {
    size_t n = strlen(dir) + strlen(name) + 2;
    char *path = (char *)malloc(n);
    if (path)
        snprintf(path, n, "%s%s%s", dir, dir[0] && dir[strlen(dir) - 1] == '/' ? "" : "/", name);
    return path;
}

/* Whether A and B name the same existing file (links followed). */
static int same_file(const char *a, const char *b) {
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

static int path_exists(const char *path) {
    struct stat st;
    return lstat(path, &st) == 0;
}

/* The paths this run would write are checked before anything is read: none may be an input,
   two may not coincide, and none may exist unless --force. OUT has COUNT + 1 entries, the
   last the plot (or null). */
static int check_outputs(const align_options *opt, char **out) {
    int total = opt->count + 1;
    for (int k = 0; k < total; k++) {
        if (!out[k])
            continue;
        for (int i = 0; i < opt->count; i++) {
            if (same_file(out[k], opt->files[i]) || strcmp(out[k], opt->files[i]) == 0) {
                fprintf(stderr, "align: refusing to write %s: it is the input %s\n", out[k],
                        opt->files[i]);
                return 2;
            }
        }
        for (int j = 0; j < k; j++) {
            if (out[j] && (strcmp(out[j], out[k]) == 0 || same_file(out[j], out[k]))) {
                fprintf(stderr, "align: %s and %s would both be written to %s\n",
                        j < opt->count ? opt->files[j] : opt->plot,
                        k < opt->count ? opt->files[k] : opt->plot, out[k]);
                return 2;
            }
        }
        if (!opt->force && path_exists(out[k])) {
            fprintf(stderr, "align: %s exists (use --force to overwrite it)\n", out[k]);
            return 2;
        }
    }
    return 0;
}

/* Channel CHANNEL of a wavestore~ as the module reads it: floats unchanged, integers as their
   value scaled to -1..1 (sample * 2^-(bits-1), rounded once to a float). */
static void channel_as_floats(host_object *store, int32_t channel, float *out) {
    const int32_t frames = standin_frames(store), channels = standin_channels(store);
    const uint8_t *bytes = (const uint8_t *)standin_samples(store);
    const int32_t format = standin_format(store);
    for (int32_t k = 0; k < frames; k++) {
        const size_t e = (size_t)k * channels + channel;
        int32_t raw = 0;
        if (format == 0) {
            memcpy(&out[k], bytes + 4 * e, 4);
            continue;
        } else if (format == 2) {
            int16_t v;
            memcpy(&v, bytes + 2 * e, 2);
            raw = (int32_t)((uint32_t)(uint16_t)v << 16);
        } else if (format == 3) {
            raw = (int32_t)((uint32_t)bytes[3 * e] << 8 | (uint32_t)bytes[3 * e + 1] << 16 |
                            (uint32_t)bytes[3 * e + 2] << 24);
        } else {
            memcpy(&raw, bytes + 4 * e, 4);
        }
        out[k] = (float)((double)raw * 0x1p-31);
    }
}

/* The first index of largest magnitude; 0 when nothing is above zero. */
static int32_t peak_index(const float *v, int32_t n) {
    double level = 0.0;
    int32_t at = 0;
    for (int32_t i = 0; i < n; i++) {
        double a = fabs((double)v[i]);
        if (a > level) {
            level = a;
            at = i;
        }
    }
    return at;
}

/* The temporary files of this run, removed again unless renamed into place. */
struct pending_file {
    char *temp;
    const char *final_path;
};

/* A fresh, empty file in the directory of FINAL_PATH, named so that it is plainly ours. */
static char *make_temp(const char *final_path) {
    size_t n = strlen(final_path) + 16;
    char *temp = (char *)malloc(n);
    if (!temp)
        return NULL;
    const char *base = base_name(final_path);
    snprintf(temp, n, "%.*s.%s.XXXXXX", (int)(base - final_path), final_path, base);
    int fd = mkstemp(temp);
    if (fd < 0) {
        free(temp);
        return NULL;
    }
    /* mkstemp makes the file private; the output gets the usual mode for a new file. */
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return temp;
}

static int write_plot(const char *path, const align_options *opt, float *const *before,
                      int32_t common, double rate) {
    svg_plot_row *rows = (svg_plot_row *)calloc((size_t)opt->count, sizeof *rows);
    FILE *f = fopen(path, "w");
    int failed = !rows || !f;
    for (int i = 0; !failed && i < opt->count; i++) {
        host_object *src = source_of(i), *out = target_of(i);
        rows[i].label = base_name(opt->files[i]);
        rows[i].before = before[i];
        rows[i].before_frames = standin_frames(src);
        rows[i].after = (const float *)standin_samples(out);
        rows[i].after_frames = standin_frames(out);
        rows[i].peak = peak_index(before[i], rows[i].before_frames);
    }
    if (!failed)
        failed = svg_plot_write(f, rows, opt->count, common, rate);
    if (f && fclose(f) != 0)
        failed = 1;
    free(rows);
    return failed;
}

/* Writes every output to its temporary name, then renames them all into place; on any
   failure the temporary files are removed and nothing is renamed. */
static int write_outputs(const align_options *opt, char **out, float *const *before, int32_t common,
                         double rate) {
    int total = opt->count + (opt->plot ? 1 : 0);
    pending_file *pending = (pending_file *)calloc((size_t)total, sizeof *pending);
    int status = pending ? 0 : 2;
    if (pending && mkdir(opt->dir, 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "align: cannot create %s: %s\n", opt->dir, strerror(errno));
        status = 2;
    }
    for (int k = 0; status == 0 && k < total; k++) {
        pending[k].final_path = out[k];
        pending[k].temp = make_temp(out[k]);
        if (!pending[k].temp) {
            fprintf(stderr, "align: cannot write %s: %s\n", out[k], strerror(errno));
            status = 2;
            break;
        }
        char err[512];
        if (k < opt->count) {
            if (sound_files_save(name_of("out", k).text, pending[k].temp, err, sizeof err) != 0) {
                fprintf(stderr, "align: cannot write %s: %s\n", out[k], err);
                status = 2;
            }
        } else if (write_plot(pending[k].temp, opt, before, common, rate) != 0) {
            fprintf(stderr, "align: cannot write %s\n", out[k]);
            status = 2;
        }
    }
    for (int k = 0; status == 0 && k < total; k++) {
        if (rename(pending[k].temp, pending[k].final_path) != 0) {
            fprintf(stderr, "align: cannot write %s: %s\n", out[k], strerror(errno));
            status = 2;
        } else {
            free(pending[k].temp);
            pending[k].temp = NULL;
        }
    }
    for (int k = 0; pending && k < total; k++) {
        if (pending[k].temp)
            unlink(pending[k].temp);
        free(pending[k].temp);
    }
    free(pending);
    return status;
}

static void set_symbol(host_atom *a, const char *text) {
    a->type = HOST_ARG_SYM;
    a->w.s = gensym(text);
}

/* Loads the files, runs the module on them and checks the outcome. Returns the exit status
   so far (0: go on and write). BEFORE receives every read channel as floats. */
static int align_loaded(const align_options *opt, float **before, int32_t *common, double *rate) {
    char err[512];
    if (session_load_module(NULL, err, sizeof err) != 0) {
        fprintf(stderr, "align: %s\n", err);
        return 1;
    }
    for (int i = 0; i < opt->count; i++) {
        if (sound_files_load(name_of("src", i).text, opt->files[i], 1, err, sizeof err) != 0) {
            fprintf(stderr, "align: %s\n", err);
            return 2;
        }
        host_object *src = source_of(i);
        /* Shifts are counted in frames, and every target takes the first file's rate:
           files at other rates would come out mislabelled, so they are refused. */
        if (i > 0 && standin_rate(src) != standin_rate(source_of(0))) {
            fprintf(stderr,
                    "align: %s is at %g Hz but %s at %g Hz; only files of one rate can "
                    "be aligned\n",
                    opt->files[i], standin_rate(src), opt->files[0], standin_rate(source_of(0)));
            return 2;
        }
        if (standin_channels(src) < opt->channel) {
            fprintf(stderr, "align: %s has %d channel%s, so it has no channel %d\n", opt->files[i],
                    (int)standin_channels(src), standin_channels(src) == 1 ? "" : "s",
                    (int)opt->channel);
            return 2;
        }
        before[i] = (float *)malloc(((size_t)standin_frames(src) + 1) * sizeof(float));
        if (!before[i]) {
            fprintf(stderr, "align: out of memory reading %s\n", opt->files[i]);
            return 2;
        }
        channel_as_floats(src, opt->channel - 1, before[i]);
        if (!standin_buffer_new(name_of("out", i).text, 1, 1, (float)standin_rate(src))) {
            fprintf(stderr, "align: out of memory for the output of %s\n", opt->files[i]);
            return 2;
        }
    }

    host_atom args[6];
    set_symbol(&args[0], "@readchan");
    atom_setlong(&args[1], opt->channel);
    set_symbol(&args[2], "@writechan");
    atom_setlong(&args[3], 1);
    set_symbol(&args[4], "@resize");
    atom_setlong(&args[5], 1);
    if (session_new_instance("crestsync~", 6, args) != 0) {
        fprintf(stderr, "align: the module made no crestsync~ instance\n");
        return 1;
    }
    host_atom *names = (host_atom *)calloc((size_t)opt->count * 2, sizeof *names);
    if (!names) {
        fprintf(stderr, "align: out of memory\n");
        return 2;
    }
    for (int i = 0; i < opt->count; i++) {
        set_symbol(&names[i], name_of("out", i).text);
        set_symbol(&names[opt->count + i], name_of("src", i).text);
    }
    run_outcome outcome = {0, 0, 0};
    standin_set_line_sink(collect_line, &outcome);
    session_send("alignto", opt->count * 2, names);
    standin_set_line_sink(NULL, NULL);
    free(names);
    if (outcome.bangs != 1 || outcome.errors || outcome.faults) {
        for (int i = 0; i < opt->count; i++)
            printf("src%d, out%d: %s\n", i + 1, i + 1, opt->files[i]);
        fprintf(stderr, "align: the module did not align the files; nothing was written\n");
        return 1;
    }

    /* The targets carry the sources' common rate. Every output's peak must sit at the common
       index, the latest input peak. */
    *rate = standin_rate(target_of(0));
    *common = 0;
    for (int i = 0; i < opt->count; i++) {
        int32_t peak = peak_index(before[i], standin_frames(source_of(i)));
        *common = peak > *common ? peak : *common;
    }
    for (int i = 0; i < opt->count; i++) {
        host_object *out = target_of(i);
        int32_t at = peak_index((const float *)standin_samples(out), standin_frames(out));
        if (at != *common || standin_channels(out) != 1) {
            fprintf(stderr,
                    "align: the output for %s has its peak at %d, not at the common index %d; "
                    "nothing was written\n",
                    opt->files[i], (int)at, (int)*common);
            return 1;
        }
    }
    return 0;
}

static void print_table(const align_options *opt, char **out, float *const *before,
                        int32_t common) {
    int width = 4;
    for (int i = 0; i < opt->count; i++) {
        int n = (int)strlen(opt->files[i]);
        width = n > width ? n : width;
    }
    printf("%-*s  %8s  %8s  %8s\n", width, "file", "peak", "shift", "length");
    for (int i = 0; i < opt->count; i++) {
        int32_t peak = peak_index(before[i], standin_frames(source_of(i)));
        printf("%-*s  %8d  %8d  %8d\n", width, opt->files[i], (int)peak, (int)(common - peak),
               (int)standin_frames(target_of(i)));
    }
    printf("common peak index: %d\n", (int)common);
    for (int i = 0; i < opt->count; i++)
        printf("wrote %s\n", out[i]);
    if (opt->plot)
        printf("wrote %s\n", opt->plot);
    fflush(stdout);
}

int align_files_main(int argc, char **argv) {
    align_options opt;
    int status = 0;
    opt.files = (char **)calloc((size_t)argc + 1, sizeof *opt.files);
    if (!opt.files) {
        fprintf(stderr, "align: out of memory\n");
        return 2;
    }
    if (parse_options(argc, argv, &opt, &status) != 0) {
        free(opt.files);
        return status;
    }
    char **out = (char **)calloc((size_t)opt.count + 1, sizeof *out);
    float **before = (float **)calloc((size_t)opt.count, sizeof *before);
    if (!out || !before) {
        fprintf(stderr, "align: out of memory\n");
        status = 2;
    }
    for (int i = 0; status == 0 && i < opt.count; i++) {
        if (base_name(opt.files[i])[0] == '\0') {
            fprintf(stderr, "align: %s names no file\n", opt.files[i]);
            status = 2;
        } else if (!(out[i] = join_path(opt.dir, base_name(opt.files[i])))) {
            status = 2;
        }
    }
    if (status == 0 && opt.plot && !(out[opt.count] = strdup(opt.plot)))
        status = 2;
    if (status == 0)
        status = check_outputs(&opt, out);
    int32_t common = 0;
    double rate = 0.0;
    if (status == 0)
        status = align_loaded(&opt, before, &common, &rate);
    if (status == 0)
        status = write_outputs(&opt, out, before, common, rate);
    if (status == 0)
        print_table(&opt, out, before, common);
    for (int i = 0; out && i <= opt.count; i++)
        free(out[i]);
    for (int i = 0; before && i < opt.count; i++)
        free(before[i]);
    free(out);
    free(before);
    free(opt.files);
    return status;
}

#else

int align_files_main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    fprintf(stderr, "align: sound files are not supported in this build\n");
    return 2;
}

#endif
