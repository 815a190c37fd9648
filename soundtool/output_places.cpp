// Where `align` puts its files: folders opened once and named by identity, temporaries in the
// folder of their final name (unnamed O_TMPFILE files where the file system can link them,
// hidden ".crestsync-" names otherwise), placement by no-replace link or rename (or an
// exchange that keeps the old file aside, with --force) under a lock on each folder, and a
// journal that the normal path and the signal handlers undo the same way. Every journal
// change happens with the handled signals blocked, and undoing uses only calls that are safe
// in a signal handler.
#include "output_places.h"

#ifndef _WIN32

#include "fresh_look.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

enum { HIDDEN_MAX = 32 };
/* How an unnamed temporary gets its name in a folder. */
enum { LINK_UNKNOWN = 0, LINK_EMPTY_PATH = 1, LINK_PROC_FD = 2, LINK_NONE = -1 };
/* How a named temporary takes its final name without replacing anything: a rename that refuses
   to replace, or a second link; NAMED_NONE where the file system has neither (FAT, exFAT
   through FUSE), and nothing can be placed safely. */
enum { NAMED_UNKNOWN = 0, NAMED_RENAME = 1, NAMED_LINK = 2, NAMED_NONE = -1 };

struct folder {
    const char *path;
    int fd;
    dev_t dev;
    ino_t ino;
    int made;   /* this run made it; removed again if the run is undone */
    int link;   /* LINK_* */
    int locked; /* flock held */
    int named;  /* how named temporaries are placed: NAMED_*, found on the first one */
};

struct place {
    const char *shown, *folder_path, *name, *from;
    int make_folder;
    int folder;                   /* index into folders, -1 before it is opened */
    int fd;                       /* the temporary, -1 before it is made */
    char temp[HIDDEN_MAX];        /* our temporary's name, "" while unnamed or once placed */
    char kept[HIDDEN_MAX];        /* the old file's name while it is kept aside, "" when none */
    volatile sig_atomic_t placed; /* ours is under the final name */
    volatile sig_atomic_t stuck;  /* errno of an old file that could not be put back */
    volatile sig_atomic_t left;   /* errno of a new file of ours the undo could not remove */
    volatile sig_atomic_t aside;  /* the old file was renamed to kept (no exchange, no link):
                                     kept is its only name */
    int twin;                     /* the other place found under the final name, or -1 */
    mode_t mode;                  /* permission bits for a new output */
    const char *clash;            /* the input found under the final name, when refused so */
    dev_t dev;
    ino_t ino;
};

/* A file or folder by identity. */
struct identity {
    dev_t dev;
    ino_t ino;
};

static place *places;
static folder *folders;
static int place_count, folder_count, forced;
/* The inputs and their folders, which no placement may replace or use. */
struct known_input {
    identity file, folder;
    struct stat st; /* the file's, as it was opened */
    int viewed;     /* seen through a file system that shows another's files */
    const char *path;
};
static known_input *known_inputs;
static int input_count;
static volatile sig_atomic_t committed;
static int left_any; /* an undo left a new file of ours in place */
static sigset_t handled;

static void undo_run(void);

/* Journal changes run with the handled signals blocked. */
static void block_signals(sigset_t *before) {
    sigprocmask(SIG_BLOCK, &handled, before);
}
static void restore_signals(const sigset_t *before) {
    sigprocmask(SIG_SETMASK, before, nullptr);
}

/* Appends TEXT to the line at *END (room up to LIMIT), with no call a signal handler may
   not make. */
static void append_safe(char **end, const char *limit, const char *text) {
    while (*text && *end < limit)
        *(*end)++ = *text++;
}

/* What places_abandon says of an old file that could not be put back, or a new one that could
   not be removed, said from a signal handler: one write per line. */
static void tell_stuck_safely(void) {
    for (int k = 0; k < place_count; k++) {
        const place *p = &places[k];
        if (!p->stuck && !p->left)
            continue;
        char line[2048], *end = line;
        const char *limit = line + sizeof line - 1;
        const char *why = strerrordesc_np(p->stuck ? p->stuck : p->left);
        append_safe(&end, limit,
                    p->stuck ? "align: cannot put back the old " : "align: cannot remove the new ");
        append_safe(&end, limit, p->shown);
        append_safe(&end, limit, " (");
        append_safe(&end, limit, why ? why : "an error");
        if (p->stuck) {
            append_safe(&end, limit, "); it is kept as ");
            append_safe(&end, limit, folders[p->folder].path);
            append_safe(&end, limit, "/");
            append_safe(&end, limit, p->kept);
        } else {
            append_safe(&end, limit, "); it is left in place");
        }
        *end++ = '\n';
        ssize_t wrote = write(STDERR_FILENO, line, (size_t)(end - line));
        (void)wrote;
    }
}

static void on_signal(int sig) {
    undo_run();
    tell_stuck_safely();
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

int places_begin(int count, int force) {
    /* A test hook: named temporaries everywhere, as on file systems without O_TMPFILE. */
    const char *temporaries = getenv("CRESTSYNC_TEST_TEMPORARIES");
    const int named_only = temporaries && strcmp(temporaries, "named") == 0;
    places = (place *)calloc((size_t)count, sizeof *places);
    folders = (folder *)calloc((size_t)count, sizeof *folders);
    if (!places || !folders)
        return 1;
    place_count = count;
    folder_count = 0;
    forced = force;
    committed = 0;
    for (int k = 0; k < count; k++) {
        places[k].folder = -1;
        places[k].fd = -1;
        places[k].twin = -1;
        folders[k].link = named_only ? LINK_NONE : LINK_UNKNOWN;
    }
    /* Every signal that ends a process by default and can be caught, but the faults of the
       program itself (which sanitizers and debuggers report) and SIGPIPE and SIGXFSZ, which
       are ignored below. */
    static const int SIGNALS[] = {
        SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
        SIGPOLL,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
    };
    sigemptyset(&handled);
    for (int sig : SIGNALS)
        sigaddset(&handled, sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) /* the real-time signals end one too */
        sigaddset(&handled, sig);
#endif
    for (int sig = 1; sig < NSIG; sig++) {
        struct sigaction was, now;
        if (!sigismember(&handled, sig))
            continue;
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
            continue; /* e.g. SIGHUP under nohup */
        memset(&now, 0, sizeof now);
        now.sa_handler = on_signal;
        now.sa_mask = handled;
        sigaction(sig, &now, nullptr);
    }
    /* A closed pipe and a file-size limit become write errors of their own, which undo the
       run, instead of ending the process with temporaries left behind. */
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    return 0;
}

/* The folder of PATH and its last component: "a/b.wav" gives "a" and "b.wav". FOLDER has
   room for PATH. */
static const char *split_path(const char *path, char *folder_text) {
    const char *slash = strrchr(path, '/');
    if (!slash) {
        strcpy(folder_text, ".");
        return path;
    }
    size_t n = slash == path ? 1 : (size_t)(slash - path);
    memcpy(folder_text, path, n);
    folder_text[n] = '\0';
    return slash + 1;
}

void places_set(int k, const char *shown, const char *folder_path, const char *name,
                const char *from, int make_folder, const struct stat *like) {
    /* A new output is as private as its input: its read and write bits under the umask. A
       sound file is no program, so no execute bits, and never a set-id or sticky bit. */
    const mode_t mask = umask(0);
    umask(mask);
    places[k].mode = (like ? like->st_mode & 0666 : 0666) & ~mask;
    if (!folder_path) { /* the place is the path SHOWN itself */
        char *text = (char *)malloc(strlen(shown) + 2);
        name = text ? split_path(shown, text) : shown;
        folder_path = text ? text : ".";
    }
    places[k].shown = shown;
    places[k].folder_path = folder_path;
    places[k].name = name;
    places[k].from = from;
    places[k].make_folder = make_folder;
}

/* Undoes the journal with calls that are safe in a signal handler. */
static void undo_run(void) {
    if (committed)
        return;
    for (int k = place_count - 1; k >= 0; k--) {
        place *p = &places[k];
        if (p->folder < 0)
            continue;
        const int dir = folders[p->folder].fd;
        struct stat st;
        const int found = fstatat(dir, p->name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const int look_error = found ? 0 : errno;
        const int name_free = !found && look_error == ENOENT;
        const int ours = found && st.st_dev == p->dev && st.st_ino == p->ino;
        if (p->kept[0] && !found && !name_free) {
            /* What holds the name cannot be looked at (an I/O error, a folder without search
               permission now): the old file stays where it is kept, and is told. */
            p->stuck = look_error ? look_error : EIO;
        } else if (p->kept[0] && p->placed && ours) {
            if (renameat(dir, p->kept, dir, p->name) != 0) /* the old file back over ours */
                p->stuck = errno ? errno : EIO;
        } else if (p->kept[0] && p->placed && name_free) {
            /* Ours was moved away: the old file goes back where it was. */
            if (renameat2(dir, p->kept, dir, p->name, RENAME_NOREPLACE) != 0 &&
                (errno != EINVAL || linkat(dir, p->kept, dir, p->name, 0) != 0))
                p->stuck = errno ? errno : EIO;
            else
                unlinkat(dir, p->kept, 0);
        } else if (p->kept[0] && p->aside && !p->placed) {
            /* The old file was moved aside and ours never took its name: it goes back, unless
               something else took the name meanwhile. */
            if (renameat2(dir, p->kept, dir, p->name, RENAME_NOREPLACE) != 0)
                p->stuck = errno ? errno : EIO;
        } else if (p->kept[0]) {
            /* Either a second link to the old file, which is still in place, or the user put a
               file of their own over ours: theirs stays, and the old one goes as it would have. */
            unlinkat(dir, p->kept, 0);
        } else if (p->placed && ours) {
            if (unlinkat(dir, p->name, 0) != 0 && errno != ENOENT)
                p->left = errno ? errno : EIO;
        }
        if (p->temp[0])
            unlinkat(dir, p->temp, 0);
        /* Closed, so that a file system that keeps open removed files under names of its own
           (FUSE) lets the made folder go too. */
        if (p->fd >= 0)
            close(p->fd);
        p->fd = -1;
        if (!p->stuck) {
            p->kept[0] = '\0';
            p->aside = 0;
        }
        p->temp[0] = '\0';
        p->placed = 0;
    }
    for (int f = folder_count - 1; f >= 0; f--) {
        struct stat st;
        /* Only the folder made here, while empty: not one that took its name meanwhile, nor one
           whose lock another run holds (its unnamed temporaries do not show). */
        if (folders[f].made && fstatat(AT_FDCWD, folders[f].path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_dev == folders[f].dev && st.st_ino == folders[f].ino &&
            (folders[f].locked || flock(folders[f].fd, LOCK_EX | LOCK_NB) == 0 ||
             errno != EWOULDBLOCK))
            rmdir(folders[f].path);
        folders[f].made = 0;
    }
}

/* A fresh hidden name of ours: ".crestsync-" and twelve hex digits, whatever the final name's
   length, so that it always fits the file system's name limit. */
static void hidden_name(char *name) {
    static uint64_t counter;
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != (ssize_t)sizeof bits)
        bits = (uint64_t)getpid() << 32 ^ (uint64_t)time(nullptr);
    bits ^= ++counter * 0x9E3779B97F4A7C15ull;
    snprintf(name, HIDDEN_MAX, ".crestsync-%012llx", (unsigned long long)(bits >> 16));
}

/* Gives the unnamed temporary FD the name NAME in folder F; 0 or -1 with errno. */
static int link_unnamed(const folder *f, int fd, const char *name) {
    if (f->link == LINK_EMPTY_PATH)
        return linkat(fd, "", f->fd, name, AT_EMPTY_PATH);
    char proc[64];
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proc, f->fd, name, AT_SYMLINK_FOLLOW);
}

/* Finds how unnamed temporaries in F can be linked (a link by descriptor needs a capability;
   the /proc way needs /proc), on a throwaway one: a file that was linked once and unlinked
   again cannot be linked a second time. */
static void probe_linking(folder *f) {
    f->link = LINK_NONE;
    int fd = openat(f->fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char name[HIDDEN_MAX];
    hidden_name(name);
    sigset_t before;
    block_signals(&before);
    static const int WAYS[] = {LINK_EMPTY_PATH, LINK_PROC_FD};
    for (int way : WAYS) {
        folder trial = *f;
        trial.link = way;
        if (link_unnamed(&trial, fd, name) == 0) {
            unlinkat(f->fd, name, 0);
            f->link = way;
            break;
        }
    }
    restore_signals(&before);
    close(fd);
}

/* Finds how named temporaries in F take their final names, on P's just made: renamed to a fresh
   hidden name with RENAME_NOREPLACE, else linked to one. Returns 0, or -1 with errno. */
static int probe_named(folder *f, place *p) {
    char name[HIDDEN_MAX];
    hidden_name(name);
    sigset_t before;
    block_signals(&before);
    int error = 0;
    if (renameat2(f->fd, p->temp, f->fd, name, RENAME_NOREPLACE) == 0) {
        memcpy(p->temp, name, sizeof name);
        f->named = NAMED_RENAME;
    } else if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
    } else if (linkat(f->fd, p->temp, f->fd, name, 0) == 0) {
        unlinkat(f->fd, name, 0);
        f->named = NAMED_LINK;
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
        f->named = NAMED_NONE;
    } else {
        error = errno;
    }
    restore_signals(&before);
    errno = error;
    return error ? -1 : 0;
}

/* The access ACL of the regular file NAME in the folder DIR (at FOLDER_PATH) into ACL (SIZE
   bytes): its bytes; 0 where it has none (or is no regular file, or its file system keeps
   none); -1 with errno. It is read through an O_PATH look, which opens nothing (a device
   swapped in stays untouched); without /proc, by its path, which reading an attribute cannot
   act on either. */
static ssize_t access_acl_of(int dir, const char *folder_path, const char *name, char *acl,
                             size_t size) {
    const int fd = openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    ssize_t n = getxattr(path, "system.posix_acl_access", acl, size);
    int error = errno;
    close(fd);
    if (n < 0 && error == ENOENT) {
        char *named = (char *)malloc(strlen(folder_path) + strlen(name) + 2);
        if (named) {
            sprintf(named, "%s/%s", folder_path, name);
            n = lgetxattr(named, "system.posix_acl_access", acl, size);
            error = errno;
            free(named);
        }
    }
    if (n < 0 && (error == ENODATA || error == ENOTSUP))
        return 0;
    errno = error;
    return n;
}

/* The temporary of place P: unnamed where it can be linked later, else a hidden name. Returns
   0, or -1 with errno (EXDEV: the folder's named temporaries cannot be placed without risk of
   replacing something, see NAMED_NONE). */
static int make_temporary(place *p) {
    folder *f = &folders[p->folder];
    /* Made with bits no wider than the output's own or those of a file it may replace, which
       it takes at placing (owner only where that file has an access ACL, which names users
       apart from its bits): never open to others for a moment, which they could keep open. */
    mode_t mode = p->mode;
    struct stat old;
    if (fstatat(f->fd, p->name, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        mode &= old.st_mode;
        char acl[4096];
        if (access_acl_of(f->fd, p->folder_path, p->name, acl, sizeof acl) != 0)
            mode &= 0600;
    }
    if (f->link != LINK_NONE) {
        int fd = openat(f->fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
        if (fd >= 0 && f->link == LINK_UNKNOWN)
            probe_linking(f);
        if (fd >= 0 && f->link != LINK_NONE) {
            p->fd = fd; /* under the umask, or the folder's default ACL in its place */
            return 0;
        }
        if (fd >= 0)
            close(fd);
        f->link = LINK_NONE;
    }
    for (int tries = 0; tries < 100; tries++) {
        sigset_t before;
        block_signals(&before);
        hidden_name(p->temp);
        int fd = openat(f->fd, p->temp, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode);
        int error = errno;
        if (fd < 0)
            p->temp[0] = '\0';
        restore_signals(&before);
        if (fd >= 0) {
            p->fd = fd;
            if (f->named == NAMED_UNKNOWN && probe_named(f, p) != 0)
                return -1;
            if (f->named == NAMED_NONE) {
                errno = EXDEV;
                return -1;
            }
            return 0;
        }
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

/* Whether the folder open on FD is in /proc, where no file of its own can be. */
static int in_proc(int fd) {
    struct statfs fs;
    return fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

/* Whether the folder open on FD takes new names but lets none go (chattr +a or +i): nothing
   made in it could be removed again. Sets *WHAT to the flag's name. */
static int keeps_all(int fd, const char **what) {
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)))
        return 0;
    *what = flags & FS_IMMUTABLE_FL ? "immutable (chattr +i)" : "append-only (chattr +a)";
    return 1;
}

/* Opens the folder PATH, making it first when MAKE and it is missing; returns its index (a
   folder opened before under another spelling gives that one's), or -1 after a message. */
static int open_folder(const char *path, int make) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && make) {
        /* A folder made where names cannot go again could not be removed with a failed run. */
        char *parent_text = (char *)malloc(strlen(path) + 2);
        int parent = -1;
        if (parent_text) {
            split_path(path, parent_text);
            parent = open(parent_text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        const char *what = nullptr;
        const int kept = parent >= 0 && keeps_all(parent, &what);
        if (parent >= 0)
            close(parent);
        free(parent_text);
        if (kept) {
            fprintf(stderr,
                    "align: cannot make the folder %s: the folder it would be made in is %s, so "
                    "it could not be removed after a failed run\n",
                    path, what);
            return -1;
        }
        sigset_t before;
        block_signals(&before);
        if (mkdir(path, 0777) == 0) {
            /* Journaled at once, with its identity, so that an undo removes it: the run's own
               from the mkdir on, also when it cannot be opened after all (a umask without the
               owner's read bit makes such a folder), for an O_PATH look needs no read
               permission. */
            folder *made = &folders[folder_count++];
            struct stat st;
            made->path = path;
            const int look = open(path, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (look >= 0 && fstat(look, &st) == 0) {
                made->dev = st.st_dev;
                made->ino = st.st_ino;
                made->made = 1;
            }
            made->fd = fd = look >= 0 ? open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
            const int error = errno;
            if (look >= 0)
                close(look);
            errno = error;
        } else if (errno == EEXIST) {
            /* Made by someone else since the open above: used as found, never as the run's own
               (it is not removed with the run). */
            fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        int error = errno;
        restore_signals(&before);
        errno = error;
        if (fd < 0) {
            fprintf(stderr, "align: cannot make the folder %s: %s\n", path, strerror(errno));
            return -1;
        }
    }
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        fprintf(stderr, "align: cannot use the folder %s: %s\n", path, strerror(errno));
        return -1;
    }
    if (in_proc(fd)) {
        fprintf(stderr,
                "align: cannot write into the folder %s: it is in /proc, where no file "
                "of its own can be made\n",
                path);
        close(fd);
        return -1;
    }
    /* In an append-only folder (chattr +a) nothing could be removed or renamed: not a probe's
       file, not the outputs of a run that fails. Told before anything is made there. */
    const char *what = nullptr;
    if (keeps_all(fd, &what)) {
        fprintf(stderr,
                "align: cannot write into the folder %s: it is %s, so what a failed run wrote "
                "could not be removed\n",
                path, what);
        close(fd);
        return -1;
    }
    const int made = folder_count > 0 && folders[folder_count - 1].fd == fd;
    for (int f = 0; f < folder_count; f++) {
        if (folders[f].fd != fd && folders[f].dev == st.st_dev && folders[f].ino == st.st_ino) {
            close(fd);
            return f; /* the same folder, spelled otherwise */
        }
    }
    const int f = made ? folder_count - 1 : folder_count++;
    folders[f].path = path;
    folders[f].fd = fd;
    folders[f].dev = st.st_dev;
    folders[f].ino = st.st_ino;
    return f;
}

/* Whether the file of ST is the input file IN: the same device and inode, or, where either
   is seen through a file system that shows another's files (LOOSE), the same size and times.
   An overlay shows the file of a folder below it under a device of its own and the lower
   file's inode, also once its data were copied up into the upper folder, which then holds
   them under another inode; a FUSE view (bindfs) or a network mount of a local folder shows
   it under inodes of its own: through either folder an output would replace the input
   itself. */
static int same_file(const struct stat *st, const struct stat *in, int loose) {
    if (st->st_dev == in->st_dev && st->st_ino == in->st_ino)
        return 1;
    return loose && st->st_size == in->st_size && st->st_mtim.tv_sec == in->st_mtim.tv_sec &&
           st->st_mtim.tv_nsec == in->st_mtim.tv_nsec;
}

/* File systems that may show the files of another under inodes of their own: overlay, FUSE,
   NFS, SMB, 9P. */
static const unsigned long VIEW_FILE_SYSTEMS[] = {
    OVERLAYFS_SUPER_MAGIC, 0x65735546 /* FUSE */, NFS_SUPER_MAGIC, SMB_SUPER_MAGIC,
    0xFF534D42 /* CIFS */, 0xFE534D42 /* SMB2 */, V9FS_MAGIC};

/* Whether the file at PATH, or the folder open on FD (PATH null), is seen through one of
   them. */
static int seen_through_view(const char *path, int fd) {
    struct statfs fs;
    if ((path ? statfs(path, &fs) : fstatfs(fd, &fs)) != 0)
        return 0;
    for (unsigned long magic : VIEW_FILE_SYSTEMS)
        if ((unsigned long)fs.f_type == magic)
            return 1;
    return 0;
}

/* Whether input I sits at place P: the same folder and name, or the file at P (links
   followed) is the input's file. */
static int place_is_input(const place *p, const place_input *in, const struct stat *in_folder,
                          const char *in_name) {
    const folder *f = &folders[p->folder];
    if (in_folder && f->dev == in_folder->st_dev && f->ino == in_folder->st_ino &&
        strcmp(p->name, in_name) == 0)
        return 1;
    struct stat st;
    return fresh_look(f->fd, p->name, &st, 0) == 0 &&
           same_file(&st, &in->file,
                     seen_through_view(in->path, -1) || seen_through_view(nullptr, f->fd));
}

/* Whether the link NAME in the folder DIR leads into /proc (/proc/self/fd/1, say), itself or
   through other links: at a process's open file, which no output replaces. */
static int links_into_proc(int dir, const char *name) {
    enum { MOST_HOPS = 40 };
    char hop[4096];
    snprintf(hop, sizeof hop, "%s", name);
    int at = fcntl(dir, F_DUPFD_CLOEXEC, 0), proc = 0;
    for (int hops = 0; at >= 0 && hops < MOST_HOPS && !proc; hops++) {
        char to[4096];
        const ssize_t n = readlinkat(at, hop, to, sizeof to - 1);
        if (n <= 0)
            break; /* not a link: the chain ends in a file's own folder */
        to[n] = '\0';
        char *slash = strrchr(to, '/');
        const char *base = slash ? slash + 1 : to;
        if (slash == to)
            slash[1] = '\0';
        else if (slash)
            *slash = '\0';
        const int next = slash ? openat(at, to, O_PATH | O_DIRECTORY | O_CLOEXEC) : at;
        if (next < 0)
            break;
        proc = in_proc(next);
        snprintf(hop, sizeof hop, "%s", base);
        if (next != at)
            close(at);
        at = next;
    }
    if (at >= 0)
        close(at);
    return proc;
}

static int check_place(int k, const place_input *inputs, int input_count,
                       const struct stat *input_folders, const char *const *input_names) {
    const place *p = &places[k];
    for (int i = 0; i < input_count; i++) {
        if (place_is_input(p, &inputs[i], input_folders[i].st_ino ? &input_folders[i] : nullptr,
                           input_names[i])) {
            fprintf(stderr, "align: refusing to write %s: it is the input %s\n", p->shown,
                    inputs[i].path);
            return 2;
        }
    }
    for (int j = 0; j < k; j++) {
        if (places[j].folder == p->folder && strcmp(places[j].name, p->name) == 0) {
            fprintf(stderr, "align: %s and %s would both be written to %s\n", places[j].from,
                    p->from, p->shown);
            return 2;
        }
    }
    struct stat st;
    if (fstatat(folders[p->folder].fd, p->name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        struct stat target;
        const int dangling =
            S_ISLNK(st.st_mode) && fstatat(folders[p->folder].fd, p->name, &target, 0) != 0;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            fprintf(stderr, "align: %s is not a regular file; it is left as it is\n", p->shown);
            return 2;
        }
        /* A link is replaced, its target left alone; but a link to a device, a FIFO or a
           folder (/dev/stdout, say) names something that is no file to be replaced. */
        if (S_ISLNK(st.st_mode) && !dangling && !S_ISREG(target.st_mode)) {
            fprintf(stderr,
                    "align: %s is a link to something that is not a regular file; it is left "
                    "as it is\n",
                    p->shown);
            return 2;
        }
        /* Nor is a link to a process's open file: /dev/stdout with the output redirected to
           a file is one, and the system's own. */
        if (S_ISLNK(st.st_mode) && links_into_proc(folders[p->folder].fd, p->name)) {
            fprintf(stderr,
                    "align: %s is a link to a process's open file, not a file of its own; it is "
                    "left as it is\n",
                    p->shown);
            return 2;
        }
        if (!forced) {
            fprintf(stderr, "align: %s exists (use --force to overwrite it)\n", p->shown);
            return 2;
        }
    } else if (errno != ENOENT) {
        fprintf(stderr, "align: cannot use %s: %s\n", p->shown, strerror(errno));
        return 2;
    }
    return 0;
}

int places_prepare(const place_input *inputs, int count) {
    int status = 0;
    for (int k = 0; status == 0 && k < place_count; k++) {
        places[k].folder = open_folder(places[k].folder_path, places[k].make_folder);
        if (places[k].folder < 0)
            status = 2;
    }
    /* Each input's folder and name, for clashes by identity. */
    struct stat *input_dirs = (struct stat *)calloc((size_t)count + 1, sizeof(struct stat));
    const char **input_names = (const char **)calloc((size_t)count + 1, sizeof(char *));
    if (status == 0 && (!input_dirs || !input_names)) {
        fputs("align: out of memory\n", stderr);
        status = 2;
    }
    for (int i = 0; status == 0 && i < count; i++) {
        char *folder_text = (char *)malloc(strlen(inputs[i].path) + 2);
        if (!folder_text) {
            fputs("align: out of memory\n", stderr);
            status = 2;
            break;
        }
        input_names[i] = split_path(inputs[i].path, folder_text);
        int fd = open(folder_text, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || fstat(fd, &input_dirs[i]) != 0)
            memset(&input_dirs[i], 0, sizeof input_dirs[i]);
        if (fd >= 0)
            close(fd);
        free(folder_text);
    }
    for (int k = 0; status == 0 && k < place_count; k++)
        status = check_place(k, inputs, count, input_dirs, input_names);
    /* Kept for the placement, which checks again whatever it reopens or replaces. */
    free(known_inputs);
    known_inputs = (known_input *)calloc((size_t)count + 1, sizeof *known_inputs);
    if (status == 0 && !known_inputs) {
        fputs("align: out of memory\n", stderr);
        status = 2;
    }
    for (int i = 0; status == 0 && i < count; i++) {
        known_inputs[i].file = {inputs[i].file.st_dev, inputs[i].file.st_ino};
        known_inputs[i].st = inputs[i].file;
        known_inputs[i].viewed = seen_through_view(inputs[i].path, -1);
        known_inputs[i].folder = {input_dirs[i].st_dev, input_dirs[i].st_ino};
        known_inputs[i].path = inputs[i].path;
    }
    input_count = status == 0 ? count : 0;
    free(input_dirs);
    free(input_names);
    for (int k = 0; status == 0 && k < place_count; k++) {
        const int made = make_temporary(&places[k]);
        if (made != 0 && errno == EXDEV) {
            fprintf(stderr,
                    "align: cannot write into the folder %s: its file system has neither hard "
                    "links nor renames that refuse to replace a file (FAT or exFAT, say), so "
                    "nothing could be placed there without risk of replacing a file\n",
                    places[k].folder_path);
            status = 2;
        } else if (made != 0) {
            fprintf(stderr, "align: cannot write into the folder %s: %s\n", places[k].folder_path,
                    strerror(errno));
            status = 2;
        }
    }
    if (status != 0)
        places_abandon();
    return status;
}

int places_fd(int k) {
    return places[k].fd;
}

/* The input whose file (FOLDERS: or folder) is DEV and INO, or null. */
static const known_input *input_at(dev_t dev, ino_t ino, int folders_too) {
    for (int i = 0; i < input_count; i++) {
        const known_input *in = &known_inputs[i];
        if ((in->file.dev == dev && in->file.ino == ino) ||
            (folders_too && in->folder.ino && in->folder.dev == dev && in->folder.ino == ino))
            return in;
    }
    return nullptr;
}

/* Folder F was removed while the run worked (a concurrent run that made it and failed takes
   it away while it looks empty: unnamed temporaries do not show). The run makes it again,
   as its own, and places its files there: temporaries are linked into a folder by name, so
   they go wherever the folder now is. Only a folder this run makes is used: a name that
   something else took meanwhile (a link to another folder, say) is refused. Returns 0, or 2
   after one line. */
static int remake_folder(folder *f) {
    char *parent_text = (char *)malloc(strlen(f->path) + 2);
    if (!parent_text) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    const char *name = split_path(f->path, parent_text);
    const int parent = open(parent_text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    free(parent_text);
    sigset_t before;
    block_signals(&before);
    int made = parent >= 0 && mkdirat(parent, name, 0777) == 0;
    int error = errno;
    /* The run's own from the mkdir on, by its identity (an O_PATH look needs no read
       permission), so that an undo removes it even when it cannot be opened after all (a
       umask without the owner's read bit makes such a folder). */
    const int look =
        made ? openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    error = made && look < 0 ? errno : error;
    struct stat st;
    if (look >= 0 && fstat(look, &st) == 0) {
        close(f->fd);
        f->fd = look; /* enough for the undo's calls, until it is opened */
        f->dev = st.st_dev;
        f->ino = st.st_ino;
        f->made = 1;
        const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        error = errno;
        made = fd >= 0;
        if (made) {
            f->fd = fd;
            close(look);
        }
    } else {
        made = 0;
        if (look >= 0)
            close(look);
    }
    restore_signals(&before);
    if (parent >= 0)
        close(parent);
    if (!made) {
        fprintf(stderr, "align: the folder %s was removed while the files were aligned and %s\n",
                f->path,
                error == EEXIST ? "something else has taken its name; it is left as it is"
                                : "cannot be made again");
        return 2;
    }
    int reused = input_at(f->dev, f->ino, 1) != nullptr;
    for (int g = 0; g < folder_count; g++)
        reused |= &folders[g] != f && folders[g].dev == f->dev && folders[g].ino == f->ino;
    if (reused) {
        fprintf(stderr, "align: the folder %s is no longer the one the run opened\n", f->path);
        return 2;
    }
    return 0;
}

/* Locks every folder of the run, in the order of their identities, so that concurrent runs
   place their sets one after the other; a folder found removed once its lock is held is made
   again. File systems without locks go without. Returns 0, or 2 after one line. */
static int lock_folders(void) {
    for (int round = 0; round < folder_count; round++) {
        int next = -1;
        for (int f = 0; f < folder_count; f++) {
            if (folders[f].locked)
                continue;
            if (next < 0 || folders[f].dev < folders[next].dev ||
                (folders[f].dev == folders[next].dev && folders[f].ino < folders[next].ino))
                next = f;
        }
        folder *f = &folders[next];
        for (;;) {
            /* Another run's lock is waited for; so is one some other process took (flock(1)
               around this run: then for ever), and it is said. */
            if (flock(f->fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                fprintf(stderr,
                        "align: waiting for the lock on the folder %s, which another run or "
                        "process holds\n",
                        f->path);
                while (flock(f->fd, LOCK_EX) != 0 && errno == EINTR)
                    ;
            }
            f->locked = 1;
            struct stat st, named;
            if (fstat(f->fd, &st) != 0)
                break;
            /* Moved away, with another folder or none in its place: the files would go where
               the user no longer looks, and replace what was moved there to be kept. */
            if (st.st_nlink > 0 && (fresh_look(AT_FDCWD, f->path, &named, 0) != 0 ||
                                    named.st_dev != st.st_dev || named.st_ino != st.st_ino)) {
                fprintf(stderr,
                        "align: the folder %s was moved or replaced while the files were "
                        "aligned; nothing was written\n",
                        f->path);
                return 2;
            }
            if (st.st_nlink > 0)
                break;
            flock(f->fd, LOCK_UN);
            f->locked = 0;
            if (remake_folder(f) != 0)
                return 2;
        }
    }
    return 0;
}

static void unlock_folders(void) {
    for (int f = 0; f < folder_count; f++) {
        if (folders[f].locked)
            flock(folders[f].fd, LOCK_UN);
        folders[f].locked = 0;
    }
}

/* The place other than P whose placed file is DEV and INO, or -1: a folder whose file system
   takes two names as one (case-insensitive ones: A.wav and a.wav) gives a second output the
   first one's entry. */
static int placed_twin(const place *p, dev_t dev, ino_t ino) {
    for (int j = 0; j < place_count; j++)
        if (&places[j] != p && places[j].placed && places[j].dev == dev && places[j].ino == ino)
            return j;
    return -1;
}

/* Whether the old file now kept aside for P is one that may be replaced: 0; EISDIR when it
   is no regular file or link; EBUSY when it is an input (moved or linked there while the run
   worked), which P's clash then names, or another output of this run (P's twin). */
static int kept_check(place *p) {
    struct stat st;
    if (fresh_look(folders[p->folder].fd, p->kept, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ||
        (S_ISLNK(st.st_mode) && links_into_proc(folders[p->folder].fd, p->kept)))
        return EISDIR;
    /* The file kept aside, or the file a link kept aside leads to. */
    struct stat to;
    const int linked =
        S_ISLNK(st.st_mode) && fresh_look(folders[p->folder].fd, p->kept, &to, 0) == 0;
    const int viewed = seen_through_view(nullptr, folders[p->folder].fd);
    for (int i = 0; i < input_count; i++) {
        const known_input *in = &known_inputs[i];
        const int loose = viewed || in->viewed;
        if (same_file(&st, &in->st, loose) || (linked && same_file(&to, &in->st, loose))) {
            p->clash = in->path;
            return EBUSY;
        }
    }
    p->twin = placed_twin(p, st.st_dev, st.st_ino);
    return p->twin >= 0 ? EBUSY : 0;
}

/* Without an exchange or a second link (exFAT, older FAT): the old file is renamed to P's kept
   name and ours then takes the final name, each rename refusing to replace anything. Returns
   0 or an errno; what is left half done the undo finishes. */
static int place_aside(place *p) {
    const folder *f = &folders[p->folder];
    if (renameat2(f->fd, p->name, f->fd, p->kept, RENAME_NOREPLACE) != 0)
        return errno;
    p->aside = 1;
    const int refused = kept_check(p);
    if (refused) {
        if (renameat2(f->fd, p->kept, f->fd, p->name, RENAME_NOREPLACE) == 0) {
            p->kept[0] = '\0';
            p->aside = 0;
        }
        return refused;
    }
    if (renameat2(f->fd, p->temp, f->fd, p->name, RENAME_NOREPLACE) != 0)
        return errno;
    p->temp[0] = '\0';
    p->placed = 1;
    return 0;
}

/* Puts P's file under its final name without replacing anything. 0, or -1 with errno. */
static int place_new(place *p) {
    const folder *f = &folders[p->folder];
    sigset_t before;
    block_signals(&before);
    int done;
    if (p->temp[0]) {
        done = renameat2(f->fd, p->temp, f->fd, p->name, RENAME_NOREPLACE) == 0;
        if (done)
            p->temp[0] = '\0';
        else if (errno == EINVAL || errno == ENOSYS)
            done = linkat(f->fd, p->temp, f->fd, p->name, 0) == 0; /* temp removed at the end */
    } else {
        done = link_unnamed(f, p->fd, p->name) == 0;
    }
    int error = errno;
    if (done)
        p->placed = 1;
    restore_signals(&before);
    errno = error;
    return done ? 0 : -1;
}

/* The access ACL of P's old file given to the file on TO, which has its bits already (the
   ACL's owner, group and other entries are those bits). 0, also where it has none or is gone;
   -1 with errno. */
static int copy_access_acl(const place *p, int to) {
    enum { ACL_MOST = 65536 }; /* an extended attribute's most, some 8000 entries */
    char *acl = (char *)malloc(ACL_MOST);
    if (!acl)
        return -1;
    const ssize_t n = access_acl_of(folders[p->folder].fd, p->folder_path, p->name, acl, ACL_MOST);
    const int done = n < 0    ? (errno == ENOENT ? 0 : -1)
                     : n == 0 ? 0
                              : fsetxattr(to, "system.posix_acl_access", acl, (size_t)n, 0);
    const int error = errno;
    free(acl);
    errno = error;
    return done;
}

/* Whether a failed fchown's ERROR means only that the owner or group is not this user's to
   give (EPERM), or has no number in this user namespace (EINVAL). */
static int not_given(int error) {
    return error == EPERM || error == EINVAL;
}

/* Puts P's file under its final name, keeping the file found there aside. 0; 1 when nothing
   is there (place it as new); -1 with errno (EISDIR: what is there is not a regular file or
   a link, and it stays where it is). */
static int place_over(place *p) {
    const folder *f = &folders[p->folder];
    sigset_t before;
    int done = 0, error = 0;
    /* A replaced file keeps its owner and group (where this user may give them: the group
       of a file another user owns may be one this user is in; in a user namespace an owner
       from outside it cannot be given, EINVAL), its permissions and its access ACL. */
    struct stat old, now;
    if (fstatat(f->fd, p->name, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        const int owned = fchown(p->fd, old.st_uid, old.st_gid) == 0;
        if (!owned &&
            (!not_given(errno) || (fchown(p->fd, (uid_t)-1, old.st_gid) != 0 && !not_given(errno))))
            return -1;
        /* The ACL first: its mask is the old file's group bits, so the bits that follow leave
           it as it is, and the file is never open to the owning group the ACL shuts out. An
           ACL that names a user or group from outside the namespace cannot be given: the file
           is then its owner's alone. */
        errno = 0;
        const int acl = copy_access_acl(p, p->fd);
        if ((acl != 0 && errno != EINVAL) || fstat(p->fd, &now) != 0)
            return -1;
        /* Under another group than the old file's, none of the old group's bits: they would
           open the file to a group that could not read the old one. */
        const mode_t keep = acl != 0 ? 04700 : now.st_gid == old.st_gid ? 07777 : 05707;
        fchmod(p->fd, old.st_mode & keep);
    }
    block_signals(&before);
    if (!p->temp[0]) { /* an unnamed temporary needs a name to be exchanged */
        hidden_name(p->temp);
        if (link_unnamed(f, p->fd, p->temp) != 0) {
            error = errno;
            p->temp[0] = '\0';
        }
    }
    if (error) {
        /* nothing to place */
    } else if (renameat2(f->fd, p->temp, f->fd, p->name, RENAME_EXCHANGE) == 0) {
        memcpy(p->kept, p->temp, sizeof p->kept);
        p->temp[0] = '\0';
        p->placed = 1;
        done = 1;
        const int refused = kept_check(p);
        if (refused) {
            /* A folder, a device or an input took the name meanwhile: exchanged straight back. */
            renameat2(f->fd, p->kept, f->fd, p->name, RENAME_EXCHANGE);
            memcpy(p->temp, p->kept, sizeof p->temp);
            p->kept[0] = '\0';
            p->placed = 0;
            done = 0;
            error = refused;
        }
    } else if (errno == EINVAL || errno == ENOSYS) {
        /* No exchange here: a second link keeps the old file, then a rename replaces it. */
        struct stat st;
        hidden_name(p->kept);
        if (fstatat(f->fd, p->name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISLNK(st.st_mode)) {
            error = EISDIR;
            p->kept[0] = '\0';
        } else if (linkat(f->fd, p->name, f->fd, p->kept, 0) != 0) {
            error = errno;
            if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK)
                error = place_aside(p);
            done = error == 0;
            if (!p->aside)
                p->kept[0] = '\0';
        } else if ((error = kept_check(p)) != 0) {
            unlinkat(f->fd, p->kept, 0); /* the second link only: the file stays */
            p->kept[0] = '\0';
        } else if (renameat(f->fd, p->temp, f->fd, p->name) == 0) {
            p->temp[0] = '\0';
            p->placed = 1;
            done = 1;
        } else {
            error = errno;
        }
    } else {
        error = errno;
    }
    restore_signals(&before);
    if (done)
        return 0;
    errno = error;
    return error == ENOENT ? 1 : -1;
}

void places_abandon(void) {
    sigset_t before;
    block_signals(&before);
    undo_run();
    restore_signals(&before);
    unlock_folders();
    for (int k = 0; k < place_count; k++) {
        place *p = &places[k];
        if (!p->stuck)
            continue;
        fprintf(stderr, "align: cannot put back the old %s (%s); it is kept as %s/%s\n", p->shown,
                strerror(p->stuck), folders[p->folder].path, p->kept);
        p->stuck = 0;
        p->kept[0] = '\0';
    }
    for (int k = 0; k < place_count; k++) {
        place *p = &places[k];
        if (p->left) {
            fprintf(stderr, "align: cannot remove the new %s (%s); it is left in place\n", p->shown,
                    strerror(p->left));
            p->left = 0;
            left_any = 1;
        }
    }
}

int places_left(void) {
    return left_any;
}

/* Undoes the run after a failed placement; returns 2. */
static int undo_placement(void) {
    places_abandon();
    return 2;
}

int places_place_all(void) {
    if (lock_folders() != 0)
        return undo_placement();
    /* Each new output reaches the disk before it takes an old one's name: their writing is
       started for all at once, so that each flush below waits for less. */
    for (int k = 0; forced && k < place_count; k++)
        sync_file_range(places[k].fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (int k = 0; k < place_count; k++) {
        place *p = &places[k];
        struct stat st;
        if (fstat(p->fd, &st) != 0) {
            fprintf(stderr, "align: cannot place %s: %s\n", p->shown, strerror(errno));
            return undo_placement();
        }
        p->dev = st.st_dev;
        p->ino = st.st_ino;
        /* An old file may be replaced: the new one's data reach the disk first. */
        if (forced && fsync(p->fd) != 0 && errno != EINVAL) {
            fprintf(stderr, "align: cannot write %s: %s\n", p->shown, strerror(errno));
            return undo_placement();
        }
        int result = forced ? place_over(p) : 1;
        if (result == 1)
            result = place_new(p);
        if (result == 0)
            continue;
        const int error = errno;
        if (error == EEXIST &&
            fstatat(folders[p->folder].fd, p->name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            p->twin = placed_twin(p, st.st_dev, st.st_ino);
        if ((error == EEXIST || error == EBUSY) && p->twin >= 0)
            fprintf(stderr,
                    "align: %s and %s would both be written to %s (its folder takes their names "
                    "as one)\n",
                    places[p->twin].from, p->from, p->shown);
        else if (error == EEXIST)
            fprintf(stderr,
                    "align: %s appeared while the files were aligned; it is left as it is\n",
                    p->shown);
        else if (error == EISDIR)
            fprintf(stderr, "align: %s is not a regular file; it is left as it is\n", p->shown);
        else if (error == EBUSY && p->clash)
            fprintf(stderr, "align: refusing to write %s: it is the input %s\n", p->shown,
                    p->clash);
        else
            fprintf(stderr, "align: cannot place %s: %s\n", p->shown, strerror(error));
        return undo_placement();
    }
    return 0;
}

void places_hold_signals(void) {
    sigset_t before;
    block_signals(&before);
}

void places_commit(void) {
    /* From here on the run is done: the handled signals stay blocked to the end, so that
       none can report a finished run as killed. */
    sigset_t before;
    block_signals(&before);
    int kept_any = 0;
    for (int k = 0; k < place_count; k++) {
        place *p = &places[k];
        const int dir = folders[p->folder].fd;
        kept_any |= p->kept[0] != '\0';
        if (p->kept[0] && unlinkat(dir, p->kept, 0) != 0)
            fprintf(stderr, "align: warning: cannot remove the old %s, kept as %s/%s: %s\n",
                    p->shown, folders[p->folder].path, p->kept, strerror(errno));
        if (p->temp[0])
            unlinkat(dir, p->temp, 0);
        p->kept[0] = p->temp[0] = '\0';
    }
    for (int f = 0; f < folder_count; f++)
        folders[f].made = 0;
    committed = 1;
    for (int f = 0; kept_any && f < folder_count; f++)
        fsync(folders[f].fd);
    unlock_folders();
}

#endif
