// Sound files for the driver: a file into a buffer~ (floats) or a wavestore~ (the file's own
// sample format), read through the sound-file tool's reader as `align` reads it, and a
// buffer~ out to a 32-bit float WAV through libsndfile, which takes the place of a file there
// only once it is whole (written unnamed beside it, then renamed over it). A failed load leaves
// whatever was bound to the name as it was.
#include "sound_files.h"

#include <stdio.h>

#ifdef CRESTSYNC_HAVE_SNDFILE

#include "soundtool/sound_input.h"
#include "standin/standin.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <sndfile.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

/* The wavestore format that holds the file's samples exactly: its own integer width for 16-,
   24- and 32-bit PCM in any container, float32 for float files and every other coding. The
   codes are the reader's layouts. */
static int32_t store_format_of(int sf_format) {
    switch (sf_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        return KEEP_INT16;
    case SF_FORMAT_PCM_24:
        return KEEP_INT24;
    case SF_FORMAT_PCM_32:
        return KEEP_INT32;
    default:
        return KEEP_FLOAT32;
    }
}

int sound_files_load(const char *name, const char *path, int as_wavestore, char *err,
                     size_t errlen) {
    sound_input in;
    if (sound_input_open(&in, path, 0, err, errlen) != 0)
        return 1;
    int status = 1;
    void *samples = NULL;
    size_t size = 0;
    char why[512] = "";
    const int32_t format = as_wavestore ? store_format_of(in.info.format) : KEEP_FLOAT32;
    const int channels = in.info.channels;
    if (in.info.frames > INT32_MAX / channels && in.info.frames != SF_COUNT_MAX) {
        snprintf(err, errlen, "cannot read %s: %lld frames of %d channels is too long", path,
                 (long long)in.info.frames, channels);
    } else if (sound_read_kept(&in, -1, format, nullptr, 0, &samples, &size, nullptr, nullptr, why,
                               sizeof why) != 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, why);
    } else if (in.truncated || in.frames > INT32_MAX / channels) {
        snprintf(err, errlen, "cannot read %s: the file ends early", path);
    } else {
        const int32_t frames = (int32_t)in.frames;
        const double rate = (double)in.header.rate;
        host_object *obj = as_wavestore
                               ? standin_wavestore_new(name, format, frames, channels, rate)
                               : standin_buffer_new(name, frames, channels, (float)rate);
        if (!obj) {
            snprintf(err, errlen, "cannot read %s: out of memory", path);
        } else {
            if (frames > 0)
                memcpy(standin_samples(obj), samples,
                       (size_t)frames * channels * sound_keep_width(format));
            status = 0;
        }
    }
    free(samples);
    sound_input_close(&in);
    return status;
}

int sound_files_save(const char *name, const char *path, char *err, size_t errlen) {
    host_object *obj = standin_bound(name);
    if (!obj || standin_kind(obj) != STANDIN_BUFFER) {
        snprintf(err, errlen, "cannot save %s: no buffer~ of that name", name);
        return 1;
    }
    const int32_t frames = standin_frames(obj);
    const int32_t channels = standin_channels(obj);
    const double rate = standin_rate(obj);
    if (channels < 1) {
        snprintf(err, errlen, "cannot save %s: it has no channels", name);
        return 1;
    }
    if (!(rate >= 1.0 && rate <= INT32_MAX && rate == floor(rate))) {
        char text[40];
        snprintf(err, errlen, "cannot save %s: a WAV file cannot hold the rate %s", name,
                 standin_format_number(text, sizeof text, rate));
        return 1;
    }
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = (int)rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    /* A file (or none) at PATH is replaced only by a whole new one: written beside it, unnamed
       (nothing is left if the run is stopped), then named and renamed over it, so that a
       failed write (a full disk) leaves it as it was. A link, a device or standard output is
       written into, and so is a file in a folder the user may not write. */
    struct stat old;
    const int exists = lstat(path, &old) == 0;
    int replace = !exists || S_ISREG(old.st_mode), unnamed = 0;
    char folder[4096], temp[sizeof folder + 32] = "";
    const char *slash = strrchr(path, '/');
    snprintf(folder, sizeof folder, "%.*s", slash ? (int)(slash - path) + 1 : 1,
             slash ? path : ".");
    int fd = -1;
    if (replace) {
        /* A new file's bits as the umask or the folder's default ACL leave them; a replacing
           one its owner's alone until it has the old file's. */
        const mode_t made = exists ? 0600 : 0666;
        fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, made);
        unnamed = fd >= 0;
        for (int tries = 0; fd < 0 && errno != EACCES && errno != EROFS && tries < 100; tries++) {
            uint32_t bits = 0;
            if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != (ssize_t)sizeof bits)
                bits = (uint32_t)getpid() * 2654435761u + (uint32_t)tries;
            snprintf(temp, sizeof temp, "%s.crestsync-save-%08x", folder, (unsigned)bits);
            fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, made);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0 && exists && (errno == EACCES || errno == EROFS))
            replace = 0; /* no room for a file beside it: the file itself is written */
        else if (fd < 0)
            temp[0] = '\0';
    }
    if (!replace)
        fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        snprintf(err, errlen, "cannot write %s: %s", path, strerror(errno));
        return 1;
    }
    /* A replacing file gets the old one's access ACL and bits (the ACL first, whose mask the
       bits are). */
    if (replace && exists) {
        char *acl = (char *)malloc(65536);
        const ssize_t n = acl ? getxattr(path, "system.posix_acl_access", acl, 65536) : -1;
        if (n > 0)
            fsetxattr(fd, "system.posix_acl_access", acl, (size_t)n, 0);
        free(acl);
        fchmod(fd, old.st_mode & 07777);
    }
    SNDFILE *sf = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    int failed = !sf;
    if (failed)
        snprintf(err, errlen, "cannot write %s: %s", path, sf_strerror(NULL));
    if (sf) {
        /* No PEAK chunk: it carries a time stamp, and equal buffers should give equal files. */
        sf_command(sf, SFC_SET_ADD_PEAK_CHUNK, NULL, SF_FALSE);
        sf_count_t wrote = sf_writef_float(sf, (const float *)standin_samples(obj), frames);
        failed = wrote != frames;
        if (failed)
            snprintf(err, errlen, "cannot write %s: %s", path, sf_strerror(sf));
        if (sf_close(sf) != 0 && !failed) {
            snprintf(err, errlen, "cannot write %s: closing the file failed", path);
            failed = 1;
        }
    }
    /* Named and put in place with the signals that end a run held back, so that none leaves
       the name behind. */
    sigset_t held, before;
    sigemptyset(&held);
    static const int ENDING[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int sig : ENDING)
        sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before);
    if (!failed && replace && fsync(fd) != 0)
        failed = 1;
    if (!failed && unnamed) {
        char through[64];
        snprintf(through, sizeof through, "/proc/self/fd/%d", fd);
        uint32_t bits = (uint32_t)getpid() * 2654435761u;
        getrandom(&bits, sizeof bits, GRND_NONBLOCK);
        snprintf(temp, sizeof temp, "%s.crestsync-save-%08x", folder, (unsigned)bits);
        if (linkat(AT_FDCWD, through, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) != 0 &&
            linkat(fd, "", AT_FDCWD, temp, AT_EMPTY_PATH) != 0) {
            temp[0] = '\0';
            failed = 1;
        }
    }
    if (!failed && replace && rename(temp, path) != 0)
        failed = 1;
    if (failed && !err[0])
        snprintf(err, errlen, "cannot write %s: %s", path, strerror(errno));
    if (failed && temp[0])
        unlink(temp);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (close(fd) != 0 && !failed) {
        snprintf(err, errlen, "cannot write %s: %s", path, strerror(errno));
        failed = 1;
    }
    return failed;
}

#else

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

#endif
