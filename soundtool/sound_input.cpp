// The reader of sound files: which codings travel unchanged and how, the open with its checks
// (a regular file, a frame count the host can hold, the header's exact facts), the choice of
// raw bytes, passes that each start again from the file's first byte, and a channel (or all)
// kept whole for the module or a wavestore~.
#ifdef CRESTSYNC_HAVE_SNDFILE

#include "sound_input.h"

#include "flac_input.h"
#include "fresh_look.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Codings whose samples libsndfile hands over and takes back unchanged, and how (XI's
   differences of samples and AIFF's DWVW words among them, lossless codings of fixed depth). u-law
   decodes to 16-bit words and has a code for zero; A-law has none, so its leading silence
   could not be exact, and it is not among them. Outputs that libsndfile encodes are read back
   and checked (ALAC's encoder, for one, does not keep every sample). */
static const sound_coding LOSSLESS[] = {
    {SF_FORMAT_PCM_S8, SAMPLES_INT, 8},   {SF_FORMAT_PCM_U8, SAMPLES_INT, 8},
    {SF_FORMAT_PCM_16, SAMPLES_INT, 16},  {SF_FORMAT_PCM_24, SAMPLES_INT, 24},
    {SF_FORMAT_PCM_32, SAMPLES_INT, 32},  {SF_FORMAT_ULAW, SAMPLES_INT, 16},
    {SF_FORMAT_ALAC_16, SAMPLES_INT, 16}, {SF_FORMAT_ALAC_20, SAMPLES_INT, 20},
    {SF_FORMAT_ALAC_24, SAMPLES_INT, 24}, {SF_FORMAT_ALAC_32, SAMPLES_INT, 32},
    {SF_FORMAT_FLOAT, SAMPLES_FLOAT, 0},  {SF_FORMAT_DOUBLE, SAMPLES_DOUBLE, 0},
    {SF_FORMAT_DPCM_8, SAMPLES_INT, 8},   {SF_FORMAT_DPCM_16, SAMPLES_INT, 16},
    {SF_FORMAT_DWVW_16, SAMPLES_INT, 16}, {SF_FORMAT_DWVW_24, SAMPLES_INT, 24},
};

const sound_coding *sound_lossless_coding(int format) {
    for (const sound_coding &c : LOSSLESS)
        if ((format & SF_FORMAT_SUBMASK) == c.subformat)
            return &c;
    return nullptr;
}

const char *sound_format_name(int format) {
    SF_FORMAT_INFO info;
    memset(&info, 0, sizeof info);
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "an unknown format";
    return info.name;
}

/* Containers whose samples libsndfile reads to the file's end, whatever follows them. */
static const int TO_END_CONTAINERS[] = {
    SF_FORMAT_NIST, SF_FORMAT_AVR, SF_FORMAT_VOC, SF_FORMAT_IRCAM, SF_FORMAT_MAT5, SF_FORMAT_MPC2K,
    SF_FORMAT_PAF,  SF_FORMAT_PVF, SF_FORMAT_SVX, SF_FORMAT_WVE,   SF_FORMAT_XI};

/* Containers whose sample data libsndfile reads and writes as the bytes of the file. */
static const int RAW_CONTAINERS[] = {SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_AIFF, SF_FORMAT_AU,
                                     SF_FORMAT_CAF, SF_FORMAT_W64,   SF_FORMAT_RF64};

/* The bytes of a sample of FORMAT's coding where all are of one size; else 0. */
static int sample_bytes_of(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_DPCM_8:
        return 1;
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_DPCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

int sound_raw_width_of(int format) {
    int container = 0;
    for (int c : RAW_CONTAINERS)
        container |= (format & SF_FORMAT_TYPEMASK) == c;
    return container && (format & SF_FORMAT_SUBMASK) != SF_FORMAT_ALAW ? sample_bytes_of(format)
                                                                       : 0;
}

/* The 16-bit value of a u-law code (G.711), as a raw word's upper half. */
static int32_t ulaw_word(uint8_t code) {
    const int u = ~code & 0xFF;
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    const int value = (u & 0x80) ? 0x84 - magnitude : magnitude - 0x84;
    return (int32_t)((uint32_t)value << 16);
}

/* The sample at P, stored WIDTH bytes wide, most significant first when BIG, as an unsigned
   number. */
static inline uint64_t load_bytes(const uint8_t *p, int width, int big) {
    uint64_t v = 0;
    if (big)
        for (int i = 0; i < width; i++)
            v = v << 8 | p[i];
    else
        for (int i = width - 1; i >= 0; i--)
            v = v << 8 | p[i];
    return v;
}

int32_t sound_word_at(const sound_input *in, const void *block, size_t at) {
    if (!in->raw_width)
        return ((const int32_t *)block)[at];
    const int w = in->raw_width;
    if (in->raw_ulaw)
        return ulaw_word(((const uint8_t *)block)[at]);
    uint32_t v = (uint32_t)load_bytes((const uint8_t *)block + at * w, w, in->raw_big)
                 << (32 - 8 * w);
    return (int32_t)(in->raw_unsigned ? v ^ 0x80000000u : v);
}

/* The bits of float element AT of a block of IN (a float coding). */
static uint32_t float_bits_at(const sound_input *in, const void *block, size_t at) {
    uint32_t v;
    if (in->raw_width)
        v = (uint32_t)load_bytes((const uint8_t *)block + at * 4, 4, in->raw_big);
    else
        memcpy(&v, (const uint8_t *)block + at * 4, 4);
    return v;
}

double sound_double_at(const sound_input *in, const void *block, size_t at) {
    if (in->kind == SAMPLES_DOUBLE && !in->raw_width)
        return ((const double *)block)[at];
    if (in->kind == SAMPLES_DOUBLE) {
        uint64_t v = load_bytes((const uint8_t *)block + at * 8, 8, in->raw_big);
        double d;
        memcpy(&d, &v, 8);
        return d;
    }
    const uint32_t v = float_bits_at(in, block, at);
    float f;
    memcpy(&f, &v, 4);
    return (double)f;
}

void sound_float_to(const sound_input *in, const void *block, size_t at, float *to) {
    if (in->kind == SAMPLES_FLOAT) {
        const uint32_t v = float_bits_at(in, block, at);
        memcpy(to, &v, 4);
        return;
    }
    const float f = in->kind == SAMPLES_INT ? sound_raw_to_float(sound_word_at(in, block, at))
                                            : (float)sound_double_at(in, block, at);
    memcpy(to, &f, 4);
}

size_t sound_block_bytes(const sound_input *in) {
    const size_t sample = in->raw_width ? (size_t)in->raw_width : sound_sample_size(in->kind);
    return (size_t)in->block_frames * (size_t)in->info.channels * sample;
}

/* The next block from libsndfile's handle SF, decoded or (RAW_WIDTH) as bytes. */
/* A block from libsndfile's handle SF, no more than *LEFT frames when that is not negative
   (the header's count where libsndfile reads more), which it lessens. */
static int64_t read_sf_block(SNDFILE *sf, const sound_input *in, int raw_width, void *block,
                             int64_t *left) {
    const int64_t want = *left >= 0 && *left < in->block_frames ? *left : in->block_frames;
    int64_t got;
    if (raw_width) {
        const sf_count_t frame = (sf_count_t)raw_width * in->info.channels;
        got = sf_read_raw(sf, block, want * frame);
        got = got < 0 ? got : got / frame;
    } else if (in->kind == SAMPLES_INT) {
        got = sf_readf_int(sf, (int *)block, want);
    } else if (in->kind == SAMPLES_DOUBLE) {
        got = sf_readf_double(sf, (double *)block, want);
    } else {
        got = sf_readf_float(sf, (float *)block, want);
    }
    if (*left >= 0 && got > 0)
        *left -= got;
    return got;
}

int64_t sound_read_block(sound_input *in, void *block, char *err, size_t errlen) {
    if (in->flac)
        return flac_input_read(in->flac, (int32_t *)block, in->block_frames, err, errlen);
    const int64_t got = read_sf_block(in->sf, in, in->raw_width, block, &in->left);
    if (got < 0)
        snprintf(err, errlen, "%s", sf_strerror(in->sf));
    return got;
}

/* libsndfile keeps the error of an opening that failed in one place for the whole process:
   openings, and the reading of that error, take turns. */
static pthread_mutex_t opening = PTHREAD_MUTEX_INITIALIZER;

SNDFILE *sound_sf_open(int fd, int mode, SF_INFO *info, int close_desc, char *why, size_t whylen) {
    /* No descriptor: the reason is the system's, kept before anything else can change it
       (libsndfile has none to give, and would say "No Error."). */
    const int lost = errno;
    if (fd < 0) {
        if (why)
            snprintf(why, whylen, "%s", strerror(lost ? lost : EBADF));
        errno = lost;
        return nullptr;
    }
    pthread_mutex_lock(&opening);
    SNDFILE *sf = sf_open_fd(fd, mode, info, close_desc);
    if (!sf && why)
        snprintf(why, whylen, "%s", sf_strerror(nullptr));
    pthread_mutex_unlock(&opening);
    return sf;
}

/* libsndfile's reading of a view: the descriptor's bytes, where it stands, with the view's
   size in place of the file's. */
static sf_count_t view_length(void *user) {
    struct stat st;
    return fstat(((sound_view *)user)->fd, &st) == 0 ? (sf_count_t)st.st_size : -1;
}

static sf_count_t view_seek(sf_count_t offset, int whence, void *user) {
    return lseek(((sound_view *)user)->fd, offset, whence);
}

/* The bytes of TO, read from AT on, that fall in V's split region, as its interleaved
   frames: each channel's run of them read where the channel lies. */
static void split_into_frames(const sound_view *v, uint8_t *to, int64_t at, int64_t got) {
    const int64_t width = v->split_width, frame = width * v->split_channels;
    const int64_t frames = v->split_bytes / frame;
    const int64_t lo = at > v->split_at ? at : v->split_at;
    const int64_t hi =
        at + got < v->split_at + frames * frame ? at + got : v->split_at + frames * frame;
    if (lo >= hi)
        return;
    const int64_t first = (lo - v->split_at) / frame, last = (hi - 1 - v->split_at) / frame;
    uint8_t *run = (uint8_t *)malloc((size_t)((last - first + 1) * width));
    for (int c = 0; run && c < v->split_channels; c++) {
        const int64_t from = v->split_at + (c * frames + first) * width;
        if (pread(v->fd, run, (size_t)((last - first + 1) * width), from) !=
            (ssize_t)((last - first + 1) * width))
            continue;
        for (int64_t j = first; j <= last; j++)
            for (int64_t b = 0; b < width; b++) {
                const int64_t where = v->split_at + j * frame + c * width + b;
                if (where >= lo && where < hi)
                    to[where - at] = run[(j - first) * width + b];
            }
    }
    free(run);
}

static sf_count_t view_read(void *to, sf_count_t count, void *user) {
    const sound_view *v = (const sound_view *)user;
    const int64_t at = lseek(v->fd, 0, SEEK_CUR);
    const ssize_t got = at < 0 ? -1 : read(v->fd, to, (size_t)count);
    for (ssize_t k = 0; k < got; k++)
        if (at + k >= v->size_at && at + k < v->size_at + 8)
            ((uint8_t *)to)[k] = v->size[at + k - v->size_at];
    if (v->split_channels > 1 && got > 0)
        split_into_frames(v, (uint8_t *)to, at, got);
    return got < 0 ? 0 : got;
}

static sf_count_t view_write(const void *, sf_count_t, void *) {
    return 0; /* never: the view is read only */
}

static sf_count_t view_tell(void *user) {
    return lseek(((sound_view *)user)->fd, 0, SEEK_CUR);
}

/* A libsndfile handle on VIEW from its first byte, or null with libsndfile's reason in WHY. */
static SNDFILE *open_view(sound_view *view, SF_INFO *info, char *why, size_t whylen) {
    static SF_VIRTUAL_IO io = {view_length, view_seek, view_read, view_write, view_tell};
    if (lseek(view->fd, 0, SEEK_SET) != 0) {
        if (why)
            snprintf(why, whylen, "%s", strerror(errno));
        return nullptr;
    }
    pthread_mutex_lock(&opening);
    SNDFILE *sf = sf_open_virtual(&io, SFM_READ, info, view);
    if (!sf && why)
        snprintf(why, whylen, "%s", sf_strerror(nullptr));
    pthread_mutex_unlock(&opening);
    return sf;
}

/* A libsndfile handle on the file from its first byte (which closes the descriptor it is
   given), or null with libsndfile's reason in WHY. */
static SNDFILE *open_from_start(const sound_input *in, SF_INFO *info, char *why, size_t whylen) {
    memset(info, 0, sizeof *info);
    if (in->view)
        return open_view(in->view, info, why, whylen);
    int fd = lseek(in->watch, 0, SEEK_SET) == 0 ? fcntl(in->watch, F_DUPFD_CLOEXEC, 3) : -1;
    /* libsndfile closes the descriptor when it cannot open it: closing it again here could
       close another thread's file. */
    return sound_sf_open(fd, SFM_READ, info, SF_TRUE, why, whylen);
}

/* Whether the raw bytes' decoding (RAW, read by the handle BYTES) agrees with libsndfile's
   (read by IN's handle), sample for sample, until every channel has shown it on a sample that
   is not zero and whose bytes do not read the same in either order, or to the end: a silent
   lead-in proves nothing about a byte order or a coding. */
static int raw_agrees(sound_input *in, const sound_input *raw, SNDFILE *bytes) {
    const int channels = in->info.channels;
    void *decoded = malloc(sound_block_bytes(in)), *as_read = malloc(sound_block_bytes(raw));
    char *shown = (char *)calloc((size_t)channels, 1);
    int unshown = channels, same = decoded && as_read && shown;
    int64_t left_a = in->cap, left_b = in->cap;
    while (same && unshown > 0) {
        const int64_t a = read_sf_block(in->sf, in, 0, decoded, &left_a);
        const int64_t b = read_sf_block(bytes, raw, raw->raw_width, as_read, &left_b);
        same = a == b && a >= 0;
        if (a <= 0)
            break;
        for (size_t at = 0; same && at < (size_t)a * channels; at++) {
            const uint8_t *p = (const uint8_t *)as_read + at * raw->raw_width;
            int zero;
            if (in->kind == SAMPLES_INT) {
                const int32_t x = sound_word_at(in, decoded, at);
                same = x == sound_word_at(raw, as_read, at);
                zero = x == 0;
            } else if (in->kind == SAMPLES_FLOAT) {
                /* As bits: a widening to double would take a quieted NaN for the signalling
                   one. */
                const uint32_t x = float_bits_at(in, decoded, at);
                same = x == float_bits_at(raw, as_read, at);
                zero = (x & 0x7fffffffu) == 0;
            } else {
                const double x = sound_double_at(in, decoded, at),
                             y = sound_double_at(raw, as_read, at);
                same = memcmp(&x, &y, sizeof x) == 0;
                zero = !(x != 0.0);
            }
            int symmetric = raw->raw_width > 1;
            for (int i = 0; symmetric && i < raw->raw_width / 2; i++)
                symmetric = p[i] == p[raw->raw_width - 1 - i];
            const int c = (int)(at % (size_t)channels);
            if (same && !zero && !symmetric && !shown[c]) {
                shown[c] = 1;
                unshown--;
            }
        }
    }
    free(decoded);
    free(as_read);
    free(shown);
    return same;
}

/* A reading of the file on FD by positions of its own (pread), which leaves FD's offset, and
   so the handle that reads by it, where they are: a second opening where /proc has none. It
   starts at ORIGIN (past ID3v2 tags, which libsndfile reads past only in a file it opens
   itself), and shows a view's size in place of the file's, as the view does. */
struct apart_reading {
    int fd;
    sf_count_t at;
    int64_t origin;
    const sound_view *view;
};

static sf_count_t apart_length(void *user) {
    const apart_reading *r = (const apart_reading *)user;
    struct stat st;
    return fstat(r->fd, &st) == 0 ? (sf_count_t)(st.st_size - r->origin) : -1;
}

static sf_count_t apart_seek(sf_count_t offset, int whence, void *user) {
    apart_reading *r = (apart_reading *)user;
    const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->at : apart_length(r);
    if (from < 0 || from + offset < 0)
        return -1;
    return r->at = from + offset;
}

static sf_count_t apart_read(void *to, sf_count_t count, void *user) {
    apart_reading *r = (apart_reading *)user;
    const int64_t at = r->origin + r->at;
    const ssize_t n = pread(r->fd, to, (size_t)count, at);
    for (ssize_t k = 0; r->view && k < n; k++)
        if (at + k >= r->view->size_at && at + k < r->view->size_at + 8)
            ((uint8_t *)to)[k] = r->view->size[at + k - r->view->size_at];
    if (n > 0)
        r->at += n;
    return n < 0 ? 0 : n;
}

static sf_count_t apart_write(const void *, sf_count_t, void *) {
    return 0; /* never: the reading is read only */
}

static sf_count_t apart_tell(void *user) {
    return ((apart_reading *)user)->at;
}

/* Raw bytes are used only where raw_agrees shows their decoding to be libsndfile's, so that a
   container, coding or byte order misread falls back to libsndfile. The bytes are read by a
   second, independent opening of the same file: through /proc, or without it by positions of
   its own on the same descriptor. */
static void choose_raw(sound_input *in) {
    const int width = sound_raw_width_of(in->info.format);
    if (!width)
        return;
    sound_input raw = *in;
    raw.raw_width = width;
    raw.raw_big = sf_command(in->sf, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    raw.raw_unsigned = (in->info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
    raw.raw_ulaw = (in->info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_ULAW;
    /* A test hook: the raw bytes misread, in the wrong byte order, as a wrong container would. */
    if (getenv("CRESTSYNC_TEST_RAW_MISREAD"))
        raw.raw_big = !raw.raw_big;
    char proc[64];
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", in->watch);
    const int fd = open(proc, O_RDONLY | O_CLOEXEC);
    struct stat st;
    SF_INFO info;
    memset(&info, 0, sizeof info);
    SNDFILE *bytes = nullptr;
    sound_view view;
    if (in->view) {
        view = *in->view;
        view.fd = fd;
    }
    const int same = fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == in->file.st_dev &&
                     st.st_ino == in->file.st_ino;
    static SF_VIRTUAL_IO apart_io = {apart_length, apart_seek, apart_read, apart_write, apart_tell};
    apart_reading apart = {in->watch, 0, in->header.start, in->view};
    if (same && in->view)
        bytes = open_view(&view, &info, nullptr, 0);
    else if (same)
        bytes = sound_sf_open(fd, SFM_READ, &info, SF_TRUE, nullptr, 0);
    else if (fd >= 0)
        close(fd);
    else if (errno == ENOENT)
        bytes = sf_open_virtual(&apart_io, SFM_READ, &info, &apart);
    if (bytes && info.frames == in->info.frames && info.format == in->info.format &&
        raw_agrees(in, &raw, bytes)) {
        in->raw_width = raw.raw_width;
        in->raw_big = raw.raw_big;
        in->raw_unsigned = raw.raw_unsigned;
        in->raw_ulaw = raw.raw_ulaw;
    }
    if (bytes)
        sf_close(bytes);
    if (same && in->view) /* libsndfile leaves a view's descriptor open */
        close(fd);
}

int sound_input_open_fd(sound_input *in, int fd, const char *name, int flags, char *err,
                        size_t errlen) {
    memset(in, 0, sizeof *in);
    in->watch = -1;
    in->cap = in->left = -1;
    if (fresh_fstat(fd, &in->file) != 0 || (in->watch = fcntl(fd, F_DUPFD_CLOEXEC, 3)) < 0) {
        const int lost = errno;
        snprintf(err, errlen, "cannot read %s: %s", name, strerror(lost));
        return lost == EMFILE || lost == ENFILE ? 2 : 1;
    }
    /* A CAF file whose data chunk runs past its end is read through a view in which the
       chunk's size is the bytes the file holds: libsndfile 1.2 refuses the file otherwise (or,
       where the size is less than the file's length, reads 8 bytes less than it holds). */
    int64_t size_at;
    uint64_t held;
    const int past_end = container_caf_past_end(in->watch, &size_at, &held);
    /* The header's own facts, read once, before libsndfile opens the file. A stereo 8SVX holds
       its channels one after the other, which libsndfile would read as interleaved frames:
       read through a view that shows them interleaved. */
    container_read(in->watch, &in->header);
    const int split = in->header.kind == HEADER_8SVX && in->header.body_channels > 1 &&
                      in->header.data_at > 0 && in->header.start == 0;
    if (split && in->header.data_at + in->header.data_bytes > (int64_t)in->file.st_size) {
        snprintf(err, errlen,
                 "cannot read %s: its 8SVX BODY, which holds its channels one after the other, "
                 "is cut short: its last channel is not all there",
                 name);
        sound_input_close(in);
        return 1;
    }
    if (past_end || split) {
        in->view = (sound_view *)calloc(1, sizeof *in->view);
        if (!in->view || (in->view->fd = fcntl(in->watch, F_DUPFD_CLOEXEC, 3)) < 0) {
            const int lost = in->view ? errno : ENOMEM;
            free(in->view);
            in->view = nullptr;
            snprintf(err, errlen, "cannot read %s: %s", name, strerror(lost));
            sound_input_close(in);
            return lost == EMFILE || lost == ENFILE ? 2 : 1;
        }
        in->view->size_at = past_end ? size_at : -8;
        for (int i = 0; i < 8; i++)
            in->view->size[i] = (uint8_t)(held >> (56 - 8 * i));
        in->cut_short = past_end > 0;
        if (split) {
            in->view->split_at = in->header.data_at;
            in->view->split_bytes = in->header.data_bytes;
            in->view->split_channels = in->header.body_channels;
            in->view->split_width = in->header.body_width;
        }
    }
    /* libsndfile 1.2 cannot read an 8SVX file behind an ID3v2 tag, and with an odd BODY its
       opening never returns. */
    if (in->header.kind == HEADER_8SVX && in->header.start > 0) {
        snprintf(err, errlen,
                 "cannot read %s: libsndfile 1.2 cannot read an 8SVX file behind an "
                 "ID3v2 tag",
                 name);
        sound_input_close(in);
        return 1;
    }
    char why[256];
    errno = 0;
    in->sf = open_from_start(in, &in->info, why, sizeof why);
    if (!in->sf) {
        const int lost = errno;
        container_refused(in->watch, why, sizeof why);
        snprintf(err, errlen, "cannot read %s: %s", name, why);
        sound_input_close(in);
        return lost == EMFILE || lost == ENFILE ? 2 : 1;
    }
    /* Where libsndfile's reading of the header left the file: the start of its samples. */
    const int64_t samples_at = lseek(in->watch, 0, SEEK_CUR);
    if (in->info.channels < 1 || in->info.samplerate < 1) {
        snprintf(err, errlen, "cannot read %s: %d channels at %d Hz", name, in->info.channels,
                 in->info.samplerate);
        sound_input_close(in);
        return 1;
    }
    /* SF_COUNT_MAX: the header does not know its length (a FLAC stream written to a pipe). */
    if (in->info.frames > INT32_MAX && in->info.frames != SF_COUNT_MAX) {
        snprintf(err, errlen, "cannot read %s: its header gives %lld frames, more than %d", name,
                 (long long)in->info.frames, INT32_MAX);
        sound_input_close(in);
        return 1;
    }
    /* IRCAM and MAT files store their rate as a float: libsndfile reads it as whole Hz, and
       would write that. */
    if (in->header.kind == HEADER_OTHER && in->header.rate != 0.0L &&
        in->header.rate != (long double)in->info.samplerate) {
        char rate[64];
        container_rate_text(in->header.rate, 0, rate, sizeof rate);
        snprintf(
            err, errlen,
            "cannot read %s: its header gives a rate of %s Hz, which libsndfile reads as %d Hz",
            name, rate, in->info.samplerate);
        sound_input_close(in);
        return 1;
    }
    if (in->header.kind == HEADER_OTHER)
        in->header.rate = (long double)in->info.samplerate;
    /* An AIFF or CAF may store a rate of 0 Hz, a negative one or none at all (libsndfile reads
       one of its own in its place), or one too small for a double, which the module gets as
       0 Hz: no time runs at it. */
    if (!((double)in->header.rate > 0.0) || !isfinite(in->header.rate)) {
        char rate[64];
        container_rate_text(in->header.rate, 0, rate, sizeof rate);
        snprintf(err, errlen, "cannot read %s: its header gives a rate of %s Hz", name, rate);
        sound_input_close(in);
        return 1;
    }
    /* libsndfile's CAF reader cannot skip a chunk of more than some 50 KB before the data (a
       big 'free' or 'uuid' chunk), and then takes that chunk's bytes as the samples. */
    if (in->header.kind == HEADER_CAF && in->header.data_at > 0 &&
        in->header.data_at < (int64_t)in->file.st_size && samples_at != in->header.data_at) {
        snprintf(err, errlen,
                 "cannot read %s: libsndfile would read its samples from byte %lld, not from its "
                 "data chunk at byte %lld (a chunk before the data is more than libsndfile's CAF "
                 "reader can skip)",
                 name, (long long)samples_at, (long long)in->header.data_at);
        sound_input_close(in);
        return 1;
    }
    /* libsndfile reads an extensible W64 file as integers whatever its sub-format names: one
       of floats, A-law or u-law would be aligned as other samples than it holds. */
    const uint32_t sub_code = (uint32_t)in->header.sub_format[0] | in->header.sub_format[1] << 8;
    const int sub = in->info.format & SF_FORMAT_SUBMASK;
    if (in->header.kind == HEADER_W64 && in->header.extensible && sub_code != 1 &&
        (sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 ||
         sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32)) {
        snprintf(err, errlen,
                 "cannot read %s: its extensible W64 header names %s samples (code %u), which "
                 "libsndfile would read as integers",
                 name,
                 sub_code == 3   ? "float"
                 : sub_code == 6 ? "A-law"
                 : sub_code == 7 ? "u-law"
                                 : "other",
                 sub_code);
        sound_input_close(in);
        return 1;
    }
    /* The view above shows an 8SVX's channels interleaved as its CHAN chunk gives them; one
       of another count libsndfile would read as interleaved frames. */
    if (in->header.kind == HEADER_8SVX && in->info.channels != in->header.body_channels) {
        snprintf(err, errlen,
                 "cannot read %s: libsndfile reads %d channels from its 8SVX BODY, which holds %d",
                 name, in->info.channels, in->header.body_channels);
        sound_input_close(in);
        return 1;
    }
    in->sf_frames = in->info.frames;
    /* A fmt chunk's block align that is not the frame libsndfile reads (4 for mono 16-bit, as
       some writers leave it) is not trusted: the data's bytes are counted in its frames. */
    const int width = sound_raw_width_of(in->info.format);
    const int64_t frame_bytes = (int64_t)width * in->info.channels;
    if (in->header.header_frames >= 0 && in->header.block_align > 0 && width > 0 &&
        (int64_t)in->header.block_align != frame_bytes)
        in->header.header_frames =
            in->header.data_bytes >= 0 ? in->header.data_bytes / frame_bytes : -1;
    /* A count of 0 is a header never finished (an AIFF recording's COMM): libsndfile reads
       the data there are, and so does the run. */
    if (in->header.header_frames == 0)
        in->header.header_frames = -1;
    /* Where the header bounds the data (a W64 data chunk or 8SVX BODY that a chunk, pad or
       tag follows; W64 writers may leave out the pad) and libsndfile reads more,
       the data's frames are read. Elsewhere libsndfile's are: an AIFF's SSND may hold more than
       its COMM counts. */
    const int64_t fixed_frame = (int64_t)sample_bytes_of(in->info.format) * in->info.channels;
    if (in->header.header_frames < 0 && in->header.data_bytes > 0 && fixed_frame > 0)
        in->header.header_frames = in->header.data_bytes / fixed_frame;
    int64_t cap = in->header.data_bounded ? in->header.header_frames : -1;
    /* Containers whose samples libsndfile reads from their start to the file's end, though
       some headers say where they end: an ID3v1 tag there is read as frames. The frames before
       it are read where the header's count (NIST's, AVR's) does not reach into it, or the
       header does not say where its data end. A 24-bit
       PAF stores its frames in blocks of 10. */
    const int container = in->info.format & SF_FORMAT_TYPEMASK;
    int64_t unit_bytes = fixed_frame, unit_frames = 1;
    if (container == SF_FORMAT_PAF && (in->info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24) {
        unit_bytes = 32 * (int64_t)in->info.channels;
        unit_frames = 10;
    }
    /* So does a header that does not know its length (a CAF's data size of -1 among them). */
    int to_end = in->header.length_unknown || past_end < 0;
    for (int c : TO_END_CONTAINERS)
        to_end |= container == c;
    if (to_end && in->header.tag_at > 0 && in->header.tag_at >= samples_at && unit_bytes > 0 &&
        in->info.frames == ((int64_t)in->file.st_size - samples_at) / unit_bytes * unit_frames) {
        const int64_t before_tag = (in->header.tag_at - samples_at) / unit_bytes * unit_frames;
        if (in->header.header_frames <= before_tag || in->header.length_unknown)
            cap = cap < 0 || before_tag < cap ? before_tag : cap;
    }
    if (cap >= 0 && in->info.frames != SF_COUNT_MAX && in->info.frames > cap) {
        in->cap = cap;
        in->info.frames = cap;
    }
    in->left = in->cap;
    const sound_coding *c = sound_lossless_coding(in->info.format);
    /* Lossy codings are decoded to floats, which only a float output can take. */
    in->kind = c ? c->kind : SAMPLES_FLOAT;
    in->bits = c ? c->bits : 0;
    /* An SDS file stores 7 bits in each byte of a sample, and libsndfile hands all of them:
       14, 21 or 28 bits, more than the depth it names (8, 16, 24). Kept narrower, the
       module's copy would not be the words read again for the output. */
    if ((in->info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_SDS && in->kind == SAMPLES_INT)
        in->bits = in->bits <= 8 ? 14 : in->bits <= 16 ? 21 : 28;
    if ((in->info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
        char why[512] = "";
        flac_facts facts;
        in->flac = flac_input_open(in->watch, &facts, why, sizeof why);
        if (in->flac && (facts.channels != in->info.channels || facts.rate != in->info.samplerate))
            snprintf(why, sizeof why, "libsndfile and the FLAC library read different headers");
        if (!in->flac || why[0]) {
            snprintf(err, errlen, "cannot read %s: %s", name, why);
            sound_input_close(in);
            return 1;
        }
        in->kind = SAMPLES_INT;
        memcpy(in->flac_mask, facts.mask_entry, sizeof in->flac_mask);
        in->bits = facts.bits;
        in->header.declared_bits = facts.bits;
    }
    const int64_t frame = (int64_t)in->info.channels * (int64_t)sound_sample_size(in->kind);
    in->block_frames = SOUND_BLOCK_BYTES / frame;
    in->block_frames = in->block_frames < 64 ? 64 : in->block_frames;
    if (!in->flac && !(flags & (SOUND_OPEN_DECODED | SOUND_OPEN_RAW_LATER)))
        choose_raw(in);
    return 0;
}

void sound_input_choose_raw(sound_input *in) {
    if (!in->flac && !in->raw_width)
        choose_raw(in);
}

/* The refusal of PATH as an input of type MODE, in ERR. */
static int refuse_kind(const char *path, mode_t mode, char *err, size_t errlen) {
    snprintf(err, errlen, "cannot read %s: %s", path,
             S_ISDIR(mode) ? "it is a folder" : "it is not a regular file");
    return 1;
}

int sound_input_open(sound_input *in, const char *path, int flags, char *err, size_t errlen) {
    memset(in, 0, sizeof *in);
    in->watch = -1;
    /* A special file is refused by its type alone, before it is opened: opening a FIFO lets a
       writer waiting on it through (to die of SIGPIPE once it is closed again), and opening a
       device can act on it (a serial port's DTR, a tape's rewind). */
    const int look = open(path, O_PATH | O_CLOEXEC);
    struct stat was, st;
    if (look < 0 || fresh_fstat(look, &was) != 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, strerror(errno));
        if (look >= 0)
            close(look);
        return 1;
    }
    if (!S_ISREG(was.st_mode)) {
        close(look);
        return refuse_kind(path, was.st_mode, err, errlen);
    }
    /* The file looked at is opened through the look itself, so nothing put in its place since
       can be opened instead, and the open may wait, as any reader's does, for a lease another
       process holds on it (Samba's oplocks, NFS delegations). Without /proc, by its name:
       non-blocking and without a terminal, so that a FIFO or device put in its place is not
       waited on; it must still be the file looked at. */
    char through[64];
    snprintf(through, sizeof through, "/proc/self/fd/%d", look);
    int fd = open(through, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    close(look);
    if (fd < 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, strerror(errno));
        return 1;
    }
    if (fresh_fstat(fd, &st) != 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, strerror(errno));
        close(fd);
        return 1;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return refuse_kind(path, st.st_mode, err, errlen);
    }
    if (st.st_dev != was.st_dev || st.st_ino != was.st_ino) {
        snprintf(err, errlen, "cannot read %s: it was replaced while it was opened", path);
        close(fd);
        return 1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int status = sound_input_open_fd(in, fd, path, flags, err, errlen);
    close(fd);
    return status;
}

void sound_input_close(sound_input *in) {
    if (in->sf)
        sf_close(in->sf);
    in->sf = nullptr;
    flac_input_close(in->flac);
    in->flac = nullptr;
    if (in->view)
        close(in->view->fd);
    free(in->view);
    in->view = nullptr;
    if (in->watch >= 0)
        close(in->watch);
    in->watch = -1;
}

int sound_input_unchanged(const sound_input *in) {
    struct stat now;
    if (in->watch < 0 || fresh_fstat(in->watch, &now) != 0 || now.st_size != in->file.st_size ||
        now.st_mtim.tv_sec != in->file.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != in->file.st_mtim.tv_nsec)
        return 0;
    return now.st_ctim.tv_sec == in->file.st_ctim.tv_sec &&
                   now.st_ctim.tv_nsec == in->file.st_ctim.tv_nsec
               ? 1
               : SOUND_INODE_CHANGED;
}

int sound_input_restart(sound_input *in, char *err, size_t errlen) {
    if (in->flac)
        return flac_input_restart(in->flac, err, errlen) == 0 ? PASS_OK : PASS_FAILED;
    /* A fresh handle instead of a seek, which some files' readers cannot do (an ID3 tag before
       the audio, say). */
    if (in->sf)
        sf_close(in->sf);
    SF_INFO info;
    char why[256];
    in->sf = open_from_start(in, &info, why, sizeof why);
    if (!in->sf) {
        snprintf(err, errlen, "it cannot be read again: %s", why);
        return PASS_FAILED;
    }
    in->left = in->cap;
    return info.frames == in->sf_frames && info.channels == in->info.channels &&
                   info.format == in->info.format && info.samplerate == in->info.samplerate
               ? PASS_OK
               : PASS_CHANGED;
}

/* Whether libsndfile's reading of the header found a data chunk longer than the file: its
   log then has a line like "data : 2000 (should be 1200)". */
static int header_claims_more(SNDFILE *sf) {
    enum { LOG_BYTES = 16384 };
    char *log = (char *)calloc(LOG_BYTES, 1);
    if (!log)
        return 0;
    sf_command(sf, SFC_GET_LOG_INFO, log, LOG_BYTES);
    int claims = 0;
    for (const char *line = log; *line && !claims;) {
        const size_t n = strcspn(line, "\n");
        const int data_chunk = strncmp(line, "data :", 6) == 0 || strncmp(line, "SSND :", 6) == 0;
        const char *should = strstr(line, "(should be ");
        /* RF64's data chunk "should be" 0xffffffff: a note on the field, not a shortfall
           (ds64 holds the size, and is compared as the header's frames). A size of 0xffffffff
           itself is the mark of a header written before its length was known. */
        claims = data_chunk && should && should < line + n &&
                 strncmp(should, "(should be 0xffffffff", 21) != 0 &&
                 strtoull(line + 6, nullptr, 10) != 0xFFFFFFFFull;
        line += n + (line[n] == '\n');
    }
    free(log);
    return claims;
}

int sound_input_end(sound_input *in, int64_t frames, char *err, size_t errlen) {
    int short_stream = 0;
    if (in->flac) {
        if (flac_input_end(in->flac, &short_stream, err, errlen) != 0)
            return 1;
    } else if (sf_error(in->sf) != SF_ERR_NO_ERROR) {
        snprintf(err, errlen, "%s", sf_strerror(in->sf));
        return 1;
    } else {
        short_stream = header_claims_more(in->sf);
    }
    in->frames = frames;
    in->truncated = (frames < in->info.frames && in->info.frames != SF_COUNT_MAX) ||
                    frames < in->header.header_frames || short_stream || in->cut_short;
    return 0;
}

/* Channel CHANNEL of FRAMES frames of BLOCK as raw words, the common byte layouts taken
   straight from the file's bytes. */
static void channel_words(const sound_input *in, const void *block, int64_t frames, int channel,
                          int32_t *words) {
    const size_t stride = (size_t)in->info.channels;
    const uint8_t *p = (const uint8_t *)block + (size_t)channel * in->raw_width;
    const size_t step = stride * in->raw_width;
    const int little = in->raw_width && !in->raw_big && !in->raw_unsigned && !in->raw_ulaw;
    if (little && in->raw_width == 2) {
        for (int64_t k = 0; k < frames; k++, p += step)
            words[k] = (int32_t)((uint32_t)p[0] << 16 | (uint32_t)p[1] << 24);
    } else if (little && in->raw_width == 3) {
        for (int64_t k = 0; k < frames; k++, p += step)
            words[k] = (int32_t)((uint32_t)p[0] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 24);
    } else if (little && in->raw_width == 4) {
        for (int64_t k = 0; k < frames; k++, p += step)
            memcpy(&words[k], p, 4);
    } else {
        for (int64_t k = 0; k < frames; k++)
            words[k] = sound_word_at(in, block, (size_t)k * stride + channel);
    }
}

void sound_channel_floats(const sound_input *in, const void *block, int64_t frames, int channel,
                          float *floats, int32_t *words) {
    const size_t stride = (size_t)in->info.channels;
    if (in->kind == SAMPLES_INT) {
        channel_words(in, block, frames, channel, words);
        for (int64_t k = 0; k < frames; k++)
            floats[k] = sound_raw_to_float(words[k]);
    } else if (in->kind == SAMPLES_FLOAT && (!in->raw_width || !in->raw_big)) {
        const float *f = (const float *)block + channel; /* the bytes are floats as they are */
        for (int64_t k = 0; k < frames; k++)
            memcpy(&floats[k], f + (size_t)k * stride, 4);
    } else {
        for (int64_t k = 0; k < frames; k++)
            sound_float_to(in, block, (size_t)k * stride + channel, &floats[k]);
    }
}

int sound_keep_format(const sound_input *in) {
    if (in->kind != SAMPLES_INT)
        return KEEP_FLOAT32;
    return in->bits <= 16 ? KEEP_INT16 : in->bits <= 24 ? KEEP_INT24 : KEEP_INT32;
}

/* FRAMES raw words packed at TO in the little-endian layout KEEP (2, 3 or 4 bytes). */
static void pack_words(const int32_t *words, int64_t frames, int keep, uint8_t *to) {
    for (int64_t k = 0; k < frames; k++) {
        const uint32_t w = (uint32_t)words[k];
        if (keep == KEEP_INT16) {
            to[2 * k] = (uint8_t)(w >> 16);
            to[2 * k + 1] = (uint8_t)(w >> 24);
        } else if (keep == KEEP_INT24) {
            to[3 * k] = (uint8_t)(w >> 8);
            to[3 * k + 1] = (uint8_t)(w >> 16);
            to[3 * k + 2] = (uint8_t)(w >> 24);
        } else {
            memcpy(to + 4 * k, &w, 4);
        }
    }
}

/* Whether channels of IN's blocks are, byte for byte, samples in the layout KEEP: raw
   little-endian signed integers of KEEP's width, or raw little-endian floats for
   KEEP_FLOAT32. */
static int raw_is_kept(const sound_input *in, int keep) {
    const int little = in->raw_width && !in->raw_big && !in->raw_unsigned && !in->raw_ulaw;
    if (!little)
        return 0;
    if (keep == KEEP_FLOAT32)
        return in->kind == SAMPLES_FLOAT && in->raw_width == 4;
    return in->kind == SAMPLES_INT && in->raw_width == keep;
}

/* Channel C of FRAMES frames of BLOCK into TO in the layout KEEP, STEP kept samples apart. */
static void keep_channel(const sound_input *in, const void *block, int64_t frames, int c, int keep,
                         uint8_t *to, size_t step, float *floats, int32_t *words) {
    const size_t width = sound_keep_width(keep);
    if (raw_is_kept(in, keep)) {
        /* The file's bytes are the kept samples: one walk, no words in between. */
        const size_t stride = (size_t)in->info.channels * width;
        const uint8_t *p = (const uint8_t *)block + (size_t)c * width;
        if (step == 1 && stride == width) {
            memcpy(to, p, (size_t)frames * width);
        } else if (width == 3) {
            for (int64_t k = 0; k < frames; k++, p += stride, to += step * 3) {
                to[0] = p[0];
                to[1] = p[1];
                to[2] = p[2];
            }
        } else {
            for (int64_t k = 0; k < frames; k++, p += stride, to += step * width)
                memcpy(to, p, width);
        }
        return;
    }
    if (keep == KEEP_FLOAT32)
        sound_channel_floats(in, block, frames, c, floats, words);
    else
        channel_words(in, block, frames, c, words);
    if (step == 1 && keep == KEEP_FLOAT32) {
        memcpy(to, floats, (size_t)frames * 4);
    } else if (step == 1) {
        pack_words(words, frames, keep, to);
    } else {
        for (int64_t k = 0; k < frames; k++) {
            if (keep == KEEP_FLOAT32)
                memcpy(to + (size_t)k * step * 4, &floats[k], 4);
            else
                pack_words(&words[k], 1, keep, to + (size_t)k * step * width);
        }
    }
}

int sound_read_kept(sound_input *in, int channel, int keep, void *room, size_t room_size,
                    void **kept, size_t *size, int (*admit)(int64_t frames, void *ctx),
                    void *admit_ctx, char *err, size_t errlen) {
    const int first = channel < 0 ? 0 : channel;
    const int count = channel < 0 ? in->info.channels : 1;
    const size_t width = sound_keep_width(keep) * (size_t)count;
    void *block = malloc(sound_block_bytes(in));
    int32_t *words = (int32_t *)malloc((size_t)in->block_frames * 4);
    float *floats = (float *)malloc((size_t)in->block_frames * 4);
    int64_t frames = 0;
    int status = 0;
    if (!block || !words || !floats) {
        snprintf(err, errlen, "out of memory");
        status = 1;
    }
    int restarted = status == 0 ? sound_input_restart(in, err, errlen) : PASS_OK;
    if (restarted == PASS_CHANGED)
        snprintf(err, errlen, "its header changed while it was read");
    status = status ? status : restarted != PASS_OK;
    /* Room for what the header says from the start, but never for more frames than the file
       has bytes (a header may claim any length), grown by doubling beyond it. */
    int64_t want = in->info.frames > 0 ? in->info.frames : 0;
    want = want < (int64_t)in->file.st_size ? want : (int64_t)in->file.st_size;
    uint8_t *at = (uint8_t *)room; /* where the samples go: ROOM while they fit */
    size_t at_size = room_size;
    while (status == 0) {
        const int64_t got = sound_read_block(in, block, err, errlen);
        if (got < 0)
            status = 1;
        if (got <= 0)
            break;
        if (frames + got > INT32_MAX) {
            snprintf(err, errlen, "it has more than %d frames", INT32_MAX);
            status = 1;
            break;
        }
        if (admit && admit(frames + got, admit_ctx) != 0) {
            status = SOUND_READ_REFUSED;
            break;
        }
        want = want < frames + got ? (frames + got) * 2 : want;
        if ((size_t)(frames + got) * width > at_size) {
            const int from_room = at && at == room;
            void *bigger = realloc(from_room ? nullptr : *kept, (size_t)want * width);
            if (!bigger) {
                snprintf(err, errlen, "out of memory");
                status = 1;
                break;
            }
            if (from_room)
                memcpy(bigger, room, (size_t)frames * width);
            *kept = bigger;
            *size = (size_t)want * width;
            at = (uint8_t *)bigger;
            at_size = *size;
        }
        uint8_t *to = at + (size_t)frames * width;
        for (int c = 0; c < count; c++)
            keep_channel(in, block, got, first + c, keep, to + (size_t)c * sound_keep_width(keep),
                         (size_t)count, floats, words);
        frames += got;
    }
    free(block);
    free(words);
    free(floats);
    if (status == 0)
        status = sound_input_end(in, frames, err, errlen) != 0;
    return status;
}

#endif
