// A preloaded library for the tests of `crestsync-host align` that makes the driver meet what
// it cannot meet on this machine's file systems: $CRESTSYNC_SHIM names, comma-separated,
//   no-exchange   renameat2 with RENAME_EXCHANGE fails with EINVAL (exFAT, FAT before Linux 6.0)
//   no-noreplace  renameat2 with RENAME_NOREPLACE fails with EINVAL (FAT and exFAT through FUSE)
//   no-link       linkat fails with EPERM (FAT, exFAT)
//   no-tmpfile    openat with O_TMPFILE fails with EOPNOTSUPP (FAT, exFAT)
//   fold          names given relative to a folder are taken in lower case, as a case-insensitive
//                 file system takes them (A.wav and a.wav are one entry)
//   race-aside    when a file is renamed to one of the driver's hidden names (moved aside), a file
//                 of someone else's appears under its old name at once
//   mkdir-race    the first mkdir finds its folder made by someone else just before (EEXIST)
//   open-chatter  libsndfile's sf_open_fd prints a line on standard output, as a library may
//   no-proc       nothing under /proc can be listed, opened, read as a link or asked for its
//                 attributes (a system without /proc: a chroot)
//   created-modes the permission bits of every file an openat creates (O_EXCL or O_TMPFILE), as
//                 they are at once after the creation, are appended to $CRESTSYNC_SHIM_LOG, one
//                 octal number a line
//   swap-input    once an O_PATH open of the path $CRESTSYNC_SHIM_SWAP succeeds, the entry
//                 "$CRESTSYNC_SHIM_SWAP.swap" (a FIFO, another file) is renamed over it, as if
//                 someone swapped the file between a look at it and its opening
//   dup-output    copying a descriptor open for writing fails with ENFILE (the system's table of
//                 open files is full) once $CRESTSYNC_SHIM_DUPS such copies have been made
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <string>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace {

bool mode(const char *name) {
    const char *all = getenv("CRESTSYNC_SHIM");
    if (!all)
        return false;
    const size_t n = strlen(name);
    for (const char *at = strstr(all, name); at; at = strstr(at + 1, name))
        if ((at == all || at[-1] == ',') && (at[n] == '\0' || at[n] == ','))
            return true;
    return false;
}

template <typename F> F real(const char *name) {
    return (F)dlsym(RTLD_NEXT, name);
}

/* NAME in lower case when folding and it is a name in a folder (no slash), in BUF. */
const char *folded(const char *name, char *buf, size_t size) {
    if (!mode("fold") || !name || strchr(name, '/') || strlen(name) >= size)
        return name;
    size_t i = 0;
    for (; name[i]; i++)
        buf[i] = (name[i] >= 'A' && name[i] <= 'Z') ? (char)(name[i] - 'A' + 'a') : name[i];
    buf[i] = '\0';
    return buf;
}

} // namespace

extern "C" {

int renameat2(int olddir, const char *from, int newdir, const char *to, unsigned flags) {
    if (((flags & RENAME_EXCHANGE) && mode("no-exchange")) ||
        ((flags & RENAME_NOREPLACE) && mode("no-noreplace"))) {
        errno = EINVAL;
        return -1;
    }
    char a[4096], b[4096];
    const int done = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2")(
        olddir, folded(from, a, sizeof a), newdir, folded(to, b, sizeof b), flags);
    if (done == 0 && mode("race-aside") && strncmp(from, ".crestsync-", 11) != 0 &&
        strncmp(to, ".crestsync-", 11) == 0) {
        const int fd = real<int (*)(int, const char *, int, ...)>("openat")(
            olddir, from, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 && write(fd, "intruder", 8) == 8)
            close(fd);
    }
    return done;
}

int renameat(int olddir, const char *from, int newdir, const char *to) {
    char a[4096], b[4096];
    return real<int (*)(int, const char *, int, const char *)>("renameat")(
        olddir, folded(from, a, sizeof a), newdir, folded(to, b, sizeof b));
}

int linkat(int olddir, const char *from, int newdir, const char *to, int flags) {
    if (mode("no-link")) {
        errno = EPERM;
        return -1;
    }
    char a[4096], b[4096];
    return real<int (*)(int, const char *, int, const char *, int)>("linkat")(
        olddir, folded(from, a, sizeof a), newdir, folded(to, b, sizeof b), flags);
}

int unlinkat(int dir, const char *name, int flags) {
    char a[4096];
    return real<int (*)(int, const char *, int)>("unlinkat")(dir, folded(name, a, sizeof a), flags);
}

int fstatat(int dir, const char *name, struct stat *st, int flags) {
    char a[4096];
    return real<int (*)(int, const char *, struct stat *, int)>("fstatat")(
        dir, folded(name, a, sizeof a), st, flags);
}

int fstatat64(int dir, const char *name, struct stat64 *st, int flags) {
    char a[4096];
    return real<int (*)(int, const char *, struct stat64 *, int)>("fstatat64")(
        dir, folded(name, a, sizeof a), st, flags);
}

static int shim_openat(const char *which, int dir, const char *name, int flags, mode_t m) {
    if ((flags & O_TMPFILE) == O_TMPFILE && mode("no-tmpfile")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    char a[4096];
    auto call = real<int (*)(int, const char *, int, ...)>(which);
    const int fd = call(dir, folded(name, a, sizeof a), flags, m);
    const int creates =
        (flags & O_TMPFILE) == O_TMPFILE || (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
    const char *log = getenv("CRESTSYNC_SHIM_LOG");
    struct stat st;
    if (fd >= 0 && creates && log && mode("created-modes") && fstat(fd, &st) == 0) {
        const int out = call(AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        char line[32];
        const int n = snprintf(line, sizeof line, "%o\n", (unsigned)(st.st_mode & 07777));
        if (out >= 0 && write(out, line, (size_t)n) != n)
            perror("created-modes");
        if (out >= 0)
            close(out);
    }
    return fd;
}

int openat(int dir, const char *name, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return shim_openat("openat", dir, name, flags, m);
}

int openat64(int dir, const char *name, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return shim_openat("openat64", dir, name, flags, m);
}

static int shim_open(const char *which, const char *path, int flags, mode_t m) {
    if (mode("no-proc") && strncmp(path, "/proc/", 6) == 0) {
        errno = ENOENT;
        return -1;
    }
    const int fd = real<int (*)(const char *, int, ...)>(which)(path, flags, m);
    const char *swap = getenv("CRESTSYNC_SHIM_SWAP");
    if (fd >= 0 && (flags & O_PATH) && mode("swap-input") && swap && strcmp(path, swap) == 0) {
        const std::string from = std::string(swap) + ".swap";
        real<int (*)(const char *, const char *)>("rename")(from.c_str(), swap);
    }
    return fd;
}

int open(const char *path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return shim_open("open", path, flags, m);
}

int open64(const char *path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return shim_open("open64", path, flags, m);
}

int mkdir(const char *path, mode_t m) {
    static int raced;
    auto make = real<int (*)(const char *, mode_t)>("mkdir");
    if (mode("mkdir-race") && !raced) {
        raced = 1;
        make(path, 0777);
    }
    return make(path, m);
}

ssize_t getxattr(const char *path, const char *name, void *value, size_t size) {
    if (mode("no-proc") && strncmp(path, "/proc/", 6) == 0) {
        errno = ENOENT;
        return -1;
    }
    return real<ssize_t (*)(const char *, const char *, void *, size_t)>("getxattr")(path, name,
                                                                                     value, size);
}

ssize_t readlink(const char *path, char *to, size_t size) {
    if (mode("no-proc") && strncmp(path, "/proc/", 6) == 0) {
        errno = ENOENT;
        return -1;
    }
    return real<ssize_t (*)(const char *, char *, size_t)>("readlink")(path, to, size);
}

DIR *opendir(const char *path) {
    if (mode("no-proc") && strncmp(path, "/proc/", 6) == 0) {
        errno = ENOENT;
        return nullptr;
    }
    return real<DIR *(*)(const char *)>("opendir")(path);
}

static int shim_fcntl(const char *which, int fd, int cmd, long arg) {
    static std::atomic<long> dups{0};
    auto call = real<int (*)(int, int, ...)>(which);
    if (cmd == F_DUPFD_CLOEXEC && mode("dup-output") &&
        (call(fd, F_GETFL) & O_ACCMODE) != O_RDONLY) {
        const char *allowed = getenv("CRESTSYNC_SHIM_DUPS");
        if (dups.fetch_add(1) >= (allowed ? atol(allowed) : 0)) {
            errno = ENFILE;
            return -1;
        }
    }
    return call(fd, cmd, arg);
}

int fcntl(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const long arg = va_arg(ap, long);
    va_end(ap);
    return shim_fcntl("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const long arg = va_arg(ap, long);
    va_end(ap);
    return shim_fcntl("fcntl64", fd, cmd, arg);
}

void *sf_open_fd(int fd, int mode_, void *info, int close_desc) {
    if (mode("open-chatter")) {
        printf("chatter while opening\n");
        fflush(stdout);
    }
    return real<void *(*)(int, int, void *, int)>("sf_open_fd")(fd, mode_, info, close_desc);
}
}
