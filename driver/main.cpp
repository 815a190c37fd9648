// crestsync-host: `crestsync-host [SCRIPT]` runs a script (standard input when no file, or
// "-", is named) against the module loaded the host's way; `crestsync-host align ...` aligns sound
// files. Exit status: 0 the script ran to its end, 1 the module cannot be loaded, 2 a script
// error (or running out of memory).
#include "driver/script.h"
#include "driver/session.h"
#include "soundtool/align_files.h"

#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <io.h>
#define stdin_is_terminal() _isatty(_fileno(stdin))
#else
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
#define stdin_is_terminal() isatty(STDIN_FILENO)
#endif

#ifndef CRESTSYNC_VERSION
#define CRESTSYNC_VERSION "0.0.0"
#endif

static void help(FILE *f) {
    fputs("usage: crestsync-host [[--] SCRIPT | -]\n"
          "       crestsync-host align [OPTION]... FILE...\n"
          "       crestsync-host --help | --version\n"
          "Runs a stand-in host script (from standard input when no SCRIPT is named) against\n"
          "the crestsync~ module, or aligns the peaks of sound files with it (crestsync-host\n"
          "align --help). Script exit status: 0 it ran to its end, 1 the module cannot be\n"
          "loaded, 2 a script error.\n",
          f);
}

/* Memory ran out in the driver's own containers: one line and exit 2, with an align run's
   files undone, instead of an uncaught exception. */
static void out_of_memory() {
    align_files_abandon();
    fputs("crestsync-host: out of memory\n", stderr);
    _Exit(2);
}

/* A standard stream that the caller closed is opened again before any file is, so that no
   file of ours gets its number: standard input on the null device, standard output and error
   on the full one, where every write fails and so makes an align run fail as a report that
   cannot be written must. Where there are no such devices (a chroot's bare /dev), on the
   reading end of a pipe whose writer is gone: reads end at once, writes fail. */
static void reopen_closed_streams() {
#ifndef _WIN32
    static const char *const DEVICES[] = {"/dev/null", "/dev/full", "/dev/full"};
    for (int fd = 0; fd < 3; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open(DEVICES[fd], fd == 0 ? O_RDONLY : O_WRONLY);
        int ends[2];
        if (opened < 0 && pipe(ends) == 0) {
            close(ends[1]);
            opened = ends[0];
        }
        if (opened < 0)
            _Exit(2); /* nothing else could take the stream's number */
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
#endif
}

int main(int argc, char **argv) {
    reopen_closed_streams();
    std::set_new_handler(out_of_memory);
    if (argc >= 2 && strcmp(argv[1], "align") == 0)
        return align_files_main(argc - 2, argv + 2);
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        help(stdout);
        return fflush(stdout) == 0 ? 0 : 2;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("crestsync-host %s\n", CRESTSYNC_VERSION);
        return fflush(stdout) == 0 ? 0 : 2;
    }
    /* "--" ends the options: the script's name may then start with '-' (none: standard
       input). */
    const int ended = argc >= 2 && strcmp(argv[1], "--") == 0;
    if (ended) {
        argv++;
        argc--;
    }
    const int option = !ended && argc >= 2 && argv[1][0] == '-' && argv[1][1] != '\0';
    const int known = option && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0 ||
                                 strcmp(argv[1], "--version") == 0);
    if (argc > 2 || option) {
        if (option && !known)
            fprintf(stderr, "crestsync-host: unknown option %s\n", argv[1]);
        else if (option)
            fprintf(stderr, "crestsync-host: %s takes no words after it\n", argv[1]);
        else
            fprintf(stderr, "crestsync-host: %s after %s: a script is named alone\n", argv[2],
                    argv[1]);
        help(stderr);
        return 2;
    }
    FILE *in = stdin;
    if (argc == 2 && strcmp(argv[1], "-") != 0 && !(in = fopen(argv[1], "rb"))) {
        fprintf(stderr, "crestsync-host: cannot open script %s\n", argv[1]);
        return 2;
    }
    if ((argc == 1 || in == stdin) && stdin_is_terminal())
        fputs("crestsync-host: reading a script from the terminal, one command a line (end it "
              "with Ctrl-D; crestsync-host --help for more)\n",
              stderr);
    char err[1024] = "";
    if (session_load_module(nullptr, err, sizeof err)) {
        fprintf(stderr, "crestsync-host: %s\n", err);
        return 1;
    }
    int status = script_run(in);
    if (in != stdin)
        fclose(in);
    return status;
}
