// crestsync-host: `crestsync-host [SCRIPT]` runs a script (standard input when no file is
// named) against the module loaded the host's way; `crestsync-host align ...` aligns sound
// files. Exit status: 0 the script ran to its end, 1 the module cannot be loaded, 2 a script
// error.
#include "driver/align_files.h"
#include "driver/script.h"
#include "driver/session.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    if (argc >= 2 && strcmp(argv[1], "align") == 0)
        return align_files_main(argc - 2, argv + 2);
    if (argc > 2) {
        fprintf(stderr, "usage: crestsync-host [SCRIPT] | crestsync-host align ...\n");
        return 2;
    }
    FILE *in = stdin;
    if (argc == 2 && !(in = fopen(argv[1], "rb"))) {
        fprintf(stderr, "crestsync-host: cannot open script %s\n", argv[1]);
        return 2;
    }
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
