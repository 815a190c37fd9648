// The Vorbis comment of a FLAC output, given an entry after libsndfile has written the file
// (libsndfile's FLAC writer takes only its own text tags).
#pragma once

/* Adds ENTRY ("NAME=value") to the Vorbis comment of the FLAC file open on FD, which must be
   the caller's own file: the comment block is made where there is none, the metadata written
   again and the frames moved behind it. Returns 0; the errno of a read or write that failed;
   -1 when the file's metadata is not a FLAC stream's; or FLAC_TAGS_TOO_LONG when the comment
   with ENTRY would be more than a metadata block holds (16 MiB), the file as it was. */
enum { FLAC_TAGS_TOO_LONG = -2 };
int flac_tags_add(int fd, const char *entry);
