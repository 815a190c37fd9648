// Attributes fetched afresh: statx with AT_STATX_FORCE_SYNC, given as a struct stat.
#include "fresh_look.h"

#ifndef _WIN32

#include <errno.h>
#include <fcntl.h>
#include <sys/sysmacros.h>

// Asks statx for attributes fetched afresh and rebuilds a struct stat from them, with plain
// fstatat, which may answer from a cache, as the fallback.
int fresh_look(int dir, const char *path, struct stat *st, int flags) {
#ifdef STATX_BASIC_STATS
    struct statx sx;
    if (statx(dir, path, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) == 0) {
        *st = {};
        // statx splits device numbers into major and minor; joined again, they compare equal to
        // the st_dev of a plain fstat.
        st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
        st->st_ino = sx.stx_ino;
        st->st_mode = sx.stx_mode;
        st->st_nlink = sx.stx_nlink;
        st->st_uid = sx.stx_uid;
        st->st_gid = sx.stx_gid;
        st->st_size = (off_t)sx.stx_size;
        st->st_blksize = sx.stx_blksize;
        st->st_blocks = (blkcnt_t)sx.stx_blocks;
        st->st_atim = {(time_t)sx.stx_atime.tv_sec, (long)sx.stx_atime.tv_nsec};
        st->st_mtim = {(time_t)sx.stx_mtime.tv_sec, (long)sx.stx_mtime.tv_nsec};
        st->st_ctim = {(time_t)sx.stx_ctime.tv_sec, (long)sx.stx_ctime.tv_nsec};
        return 0;
    }
    // Only ENOSYS goes on to the fallback; another error, ENOENT say, is the answer, its errno
    // left for the caller.
    if (errno != ENOSYS)
        return -1;
#endif
    return fstatat(dir, path, st, flags);
}

int fresh_fstat(int fd, struct stat *st) {
    // No name is looked up, so an unlinked file still works.
    return fresh_look(fd, "", st, AT_EMPTY_PATH);
}

#endif
