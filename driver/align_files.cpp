// The `align` command of crestsync-host: sound files in, aligned sound files out.
#include "align_files.h"

#include <stdio.h>

int align_files_main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    fprintf(stderr, "align: sound files are not supported in this build\n");
    return 2;
}
