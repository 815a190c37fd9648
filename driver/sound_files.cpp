// Sound files for the driver: reading into buffer~ / wavestore~ objects and writing buffer~
// objects, through libsndfile.
#include "sound_files.h"

#include <stdio.h>

int sound_files_load(const char *name, const char *path, int as_wavestore, char *err,
                     size_t errlen) {
    (void)name;
    (void)path;
    (void)as_wavestore;
    snprintf(err, errlen, "sound files are not supported in this build");
    return 1;
}

int sound_files_save(const char *name, const char *path, char *err, size_t errlen) {
    (void)name;
    (void)path;
    snprintf(err, errlen, "sound files are not supported in this build");
    return 1;
}
