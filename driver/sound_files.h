// Sound files for the driver: reading a file into a buffer~ or a wavestore~ and writing a
// buffer~ out as a 32-bit float WAV, through libsndfile where the build has it.
#pragma once

#include <stddef.h>

/* Reads the file at PATH into a new buffer~ (as_wavestore 0: 32-bit floats, the file's rate
   and channels) or a new wavestore~ (as_wavestore 1: the file's own sample format) bound to
   NAME. Returns 0 on success; otherwise nonzero with one line in ERR and nothing bound. */
int sound_files_load(const char *name, const char *path, int as_wavestore, char *err,
                     size_t errlen); /* 0 ok */

/* Writes the buffer~ bound to NAME into PATH as a 32-bit float WAV with its rate and
   channels. Returns 0 on success; otherwise nonzero with one line in ERR. */
int sound_files_save(const char *name, const char *path, char *err, size_t errlen);
