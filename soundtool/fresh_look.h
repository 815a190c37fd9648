// A file's attributes as its file system has them now: past the cache of attributes that a
// FUSE view (bindfs, sshfs) or a network file system keeps, so that two looks a moment apart
// agree on a file nobody changed, and a file just written is seen as it is.
#pragma once

#include <sys/stat.h>

/* fstatat(DIR, PATH, ST, FLAGS), the attributes fetched afresh where the file system caches
   them (AT_STATX_FORCE_SYNC); PATH "" with AT_EMPTY_PATH looks at DIR itself. */
int fresh_look(int dir, const char *path, struct stat *st, int flags);

/* The same for the file open on FD. */
int fresh_fstat(int fd, struct stat *st);
