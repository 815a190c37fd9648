// The options of `crestsync-host align`: getopt_long, with options before, between or after
// the files, short options combined (-fm, -c2), long ones as --name=value or with a separate
// word and abbreviated while unambiguous, and "--" ending the options.
#include "align_options.h"

#include <ctype.h>
#include <getopt.h>
#include <stdlib.h>
#include <string.h>

enum { OPT_FLOAT = 256, OPT_JSON };

/* "-": files come back in order as they stand among the options (so options may follow files
   whatever POSIXLY_CORRECT says); ":": a missing value is told apart from an unknown option. */
static const char SHORT_OPTIONS[] = "-:c:o:p:fmh";
static const struct option LONG_OPTIONS[] = {
    {"channel", required_argument, nullptr, 'c'},
    {"output", required_argument, nullptr, 'o'},
    {"plot", required_argument, nullptr, 'p'},
    {"force", no_argument, nullptr, 'f'},
    {"mono", no_argument, nullptr, 'm'},
    {"float", no_argument, nullptr, OPT_FLOAT},
    {"json", no_argument, nullptr, OPT_JSON},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

void align_usage_line(FILE *f) {
    fputs("usage: crestsync-host align [-c N] [-o DIR] [-p FILE.svg] [-f] [-m] [--float] "
          "[--json] FILE...\n",
          f);
}

void align_help(FILE *f) {
    align_usage_line(f);
    fputs("Aligns the main peaks of sound files (impulse responses) with the crestsync~ module:\n"
          "each file is delayed by leading zeros so that its peak lands on the latest peak.\n"
          "\n"
          "  -c, --channel=N   find each file's peak in channel N (1 to 4, default 1); every\n"
          "                    channel of a file is delayed by that file's shift\n"
          "  -o, --output=DIR  write the aligned files into DIR (default aligned), under the\n"
          "                    inputs' names, in the inputs' own formats\n"
          "  -p, --plot=FILE   also draw every file before and after as an SVG picture\n"
          "  -f, --force       replace existing outputs (kept until every output is in place)\n"
          "  -m, --mono        write only channel N of each file\n"
          "      --float       write 32-bit float WAV files (named .wav)\n"
          "      --json        print one JSON object instead of the table\n"
          "  -h, --help        print this help\n"
          "\n"
          "Inputs are never written. The outputs and the plot appear together or not at all.\n"
          "Exit status: 0 aligned and written, 1 the module could not be loaded or reported\n"
          "an error, or an input changed during the run, 2 a usage error, an unreadable or\n"
          "unsupported file, or an output that could not be written, 128 + N signal N.\n",
          f);
}

/* One usage problem: the line, the usage, exit status 2. */
static int usage_error(const char *what, const char *arg) {
    fprintf(stderr, "align: %s%s\n", what, arg);
    align_usage_line(stderr);
    return 2;
}

/* The long options whose names begin with the LENGTH characters at TEXT, comma-separated in
   LIST; their number. */
static int long_matches(const char *text, size_t length, char *list, size_t size) {
    int found = 0;
    list[0] = '\0';
    for (const struct option *o = LONG_OPTIONS; o->name; o++) {
        if (strncmp(o->name, text, length) != 0)
            continue;
        size_t used = strlen(list);
        snprintf(list + used, size - used, "%s--%s", found++ ? ", " : "", o->name);
    }
    return found;
}

/* The problem with the option word that getopt just refused, in one line: a long option up to
   its "=" or a short one as "-x"; unknown, ambiguous, taking no value, or LACKS_VALUE. An
   unknown short option has its letter in SHORT_OPTION, a long one 0; an option that lacks its
   value is always the last thing of the word before optind. */
static int refuse_option(int argc, char **argv, int short_option, int lacks_value) {
    const char *word = optind - 1 < argc ? argv[optind - 1] : "";
    char what[256], list[256];
    if ((lacks_value || short_option == 0 || strchr(word, '=')) && strncmp(word, "--", 2) == 0) {
        const size_t length = strcspn(word + 2, "=");
        snprintf(what, sizeof what, "--%.*s", (int)length, word + 2);
        if (lacks_value)
            return usage_error(what, " needs a value");
        const int matches = long_matches(word + 2, length, list, sizeof list);
        if (matches == 1 && word[2 + length] == '=')
            return usage_error(list, " takes no value");
        if (matches > 1) {
            snprintf(what + strlen(what), sizeof what - strlen(what), " (%s)", list);
            return usage_error("ambiguous option ", what);
        }
        return usage_error("unknown option ", what);
    }
    snprintf(what, sizeof what, "-%c", short_option ? short_option : '?');
    return lacks_value ? usage_error(what, " needs a value") : usage_error("unknown option ", what);
}

int align_options_parse(int argc, char **argv, align_options *opt) {
    opt->channel = 1;
    opt->dir = "aligned";
    opt->plot = nullptr;
    opt->force = opt->mono = opt->as_float = opt->json = 0;
    opt->count = 0;

    /* getopt_long reads from argv[1] on: a program name goes in front. */
    char **words = (char **)calloc((size_t)argc + 2, sizeof *words);
    if (!words) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    words[0] = (char *)"align";
    for (int i = 0; i < argc; i++)
        words[i + 1] = argv[i];
    int n = argc + 1, status = -1;
    opterr = 0;
    optind = 1;
    int c;
    while (status < 0 && (c = getopt_long(n, words, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1) {
        switch (c) {
        case 1: /* a file */
            opt->files[opt->count++] = optarg;
            break;
        case 'c': {
            char *end = nullptr;
            long v = strtol(optarg, &end, 10);
            if (!isdigit((unsigned char)*optarg) || *end != '\0' || v < 1 || v > 4)
                status = usage_error("--channel takes 1 to 4, not ", optarg);
            else
                opt->channel = (int32_t)v;
            break;
        }
        case 'o':
            if (*optarg == '\0')
                status = usage_error("--output needs a folder", "");
            opt->dir = optarg;
            break;
        case 'p':
            if (*optarg == '\0')
                status = usage_error("--plot needs a file name", "");
            opt->plot = optarg;
            break;
        case 'f':
            opt->force = 1;
            break;
        case 'm':
            opt->mono = 1;
            break;
        case OPT_FLOAT:
            opt->as_float = 1;
            break;
        case OPT_JSON:
            opt->json = 1;
            break;
        case 'h':
            align_help(stdout);
            status = fflush(stdout) == 0 ? 0 : 2;
            break;
        case ':':
            status = refuse_option(n, words, optopt, 1);
            break;
        default:
            status = refuse_option(n, words, optopt, 0);
            break;
        }
    }
    if (status < 0) {
        for (int i = optind; i < n; i++) /* after "--" */
            opt->files[opt->count++] = words[i];
        if (opt->count == 0) {
            status = usage_error("no files given", "");
        } else if (opt->count > ALIGN_MOST_FILES) {
            char limit[16];
            snprintf(limit, sizeof limit, "%d", ALIGN_MOST_FILES);
            fprintf(stderr, "align: at most %s files can be aligned at once\n", limit);
            align_usage_line(stderr);
            status = 2;
        }
    }
    free(words);
    return status;
}
