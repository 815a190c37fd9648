// Sound files for `align` in bounded blocks: which codings can be carried unchanged, the read
// channel kept whole for the module, and the delayed copy of every channel into an output.
// Uncompressed PCM and float data go as raw bytes, decoded only in the read channel; other
// codings through libsndfile's left-justified integers, floats or doubles.
#ifdef CRESTSYNC_HAVE_SNDFILE

#include "sound_blocks.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Codings whose samples libsndfile hands over and takes back unchanged, and how. u-law
   decodes to 16-bit words that encode back to the same code, and has a code for zero; A-law
   has none, so its leading silence could not be exact, and it is not among them. Outputs
   that libsndfile encodes are read back and checked (ALAC's encoder, for one, does not keep
   every sample). */
struct coding {
    int subformat;
    int kind;
    int bits;
};
static const coding LOSSLESS[] = {
    {SF_FORMAT_PCM_S8, SAMPLES_INT, 8},   {SF_FORMAT_PCM_U8, SAMPLES_INT, 8},
    {SF_FORMAT_PCM_16, SAMPLES_INT, 16},  {SF_FORMAT_PCM_24, SAMPLES_INT, 24},
    {SF_FORMAT_PCM_32, SAMPLES_INT, 32},  {SF_FORMAT_ULAW, SAMPLES_INT, 16},
    {SF_FORMAT_ALAC_16, SAMPLES_INT, 16}, {SF_FORMAT_ALAC_20, SAMPLES_INT, 20},
    {SF_FORMAT_ALAC_24, SAMPLES_INT, 24}, {SF_FORMAT_ALAC_32, SAMPLES_INT, 32},
    {SF_FORMAT_FLOAT, SAMPLES_FLOAT, 0},  {SF_FORMAT_DOUBLE, SAMPLES_DOUBLE, 0},
};

static const coding *lossless_coding(int format) {
    for (const coding &c : LOSSLESS)
        if ((format & SF_FORMAT_SUBMASK) == c.subformat)
            return &c;
    return nullptr;
}

/* Where the digest of an output's samples starts. */
static const uint64_t DIGEST_START = 0xcbf29ce484222325ull;

static size_t sample_size(int kind) {
    return kind == SAMPLES_DOUBLE ? 8 : 4;
}

/* Containers whose sample data libsndfile reads and writes as the bytes of the file, and the
   bytes of a sample of each coding there. */
static const int RAW_CONTAINERS[] = {SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_AIFF, SF_FORMAT_AU,
                                     SF_FORMAT_CAF, SF_FORMAT_W64,   SF_FORMAT_RF64};

static int raw_width_of(int format) {
    int container = 0;
    for (int c : RAW_CONTAINERS)
        container |= (format & SF_FORMAT_TYPEMASK) == c;
    switch (container ? format & SF_FORMAT_SUBMASK : 0) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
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

/* Element AT of a block of IN (raw bytes or libsndfile's samples) as a raw word: the integer
   sample left-justified in 32 bits. Integer codings only. */
static inline int32_t word_at(const sound_input *in, const void *block, size_t at) {
    if (!in->raw_width)
        return ((const int32_t *)block)[at];
    const int w = in->raw_width;
    uint32_t v = (uint32_t)load_bytes((const uint8_t *)block + at * w, w, in->raw_big)
                 << (32 - 8 * w);
    return (int32_t)(in->raw_unsigned ? v ^ 0x80000000u : v);
}

/* Element AT as a double (float and double codings). */
static inline double double_at(const sound_input *in, const void *block, size_t at) {
    if (in->kind == SAMPLES_DOUBLE && !in->raw_width)
        return ((const double *)block)[at];
    if (in->kind == SAMPLES_DOUBLE) {
        uint64_t v = load_bytes((const uint8_t *)block + at * 8, 8, in->raw_big);
        double d;
        memcpy(&d, &v, 8);
        return d;
    }
    float f;
    if (!in->raw_width) {
        f = ((const float *)block)[at];
    } else {
        uint32_t v = (uint32_t)load_bytes((const uint8_t *)block + at * 4, 4, in->raw_big);
        memcpy(&f, &v, 4);
    }
    return (double)f;
}

/* Element AT as the module reads it: a float. */
static inline float float_at(const sound_input *in, const void *block, size_t at) {
    if (in->kind == SAMPLES_INT)
        return sound_raw_to_float(word_at(in, block, at));
    return (float)double_at(in, block, at);
}

/* The next block of IN: the frames read, 0 at the end. Raw bytes when in->raw_width. */
static sf_count_t read_block(sound_input *in, void *block) {
    if (in->raw_width) {
        const sf_count_t frame = (sf_count_t)in->raw_width * in->info.channels;
        const sf_count_t got = sf_read_raw(in->sf, block, in->block_frames * frame);
        return got < 0 ? got : got / frame;
    }
    if (in->kind == SAMPLES_INT)
        return sf_readf_int(in->sf, (int *)block, in->block_frames);
    if (in->kind == SAMPLES_DOUBLE)
        return sf_readf_double(in->sf, (double *)block, in->block_frames);
    return sf_readf_float(in->sf, (float *)block, in->block_frames);
}

/* The bytes of a block of IN. */
static size_t block_bytes(const sound_input *in) {
    const size_t sample = in->raw_width ? (size_t)in->raw_width : sample_size(in->kind);
    return (size_t)in->block_frames * (size_t)in->info.channels * sample;
}

/* Raw bytes are used only when their decoding agrees with libsndfile's on the first block, in
   every channel, so that a container or byte order misread falls back to libsndfile. */
static void choose_raw(sound_input *in) {
    const int width = raw_width_of(in->info.format);
    if (!width)
        return;
    void *decoded = malloc(block_bytes(in)), *bytes = malloc(block_bytes(in));
    sound_input raw = *in;
    raw.raw_width = width;
    raw.raw_big = sf_command(in->sf, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    raw.raw_unsigned = (in->info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
    sf_count_t a = -1, b = -2;
    if (decoded && bytes) {
        a = read_block(in, decoded);
        sf_seek(in->sf, 0, SEEK_SET);
        b = read_block(&raw, bytes);
    }
    int same = a == b && a >= 0;
    for (size_t at = 0; same && at < (size_t)a * in->info.channels; at++) {
        if (in->kind == SAMPLES_INT) {
            same = word_at(in, decoded, at) == word_at(&raw, bytes, at);
        } else {
            const double x = double_at(in, decoded, at), y = double_at(&raw, bytes, at);
            same = memcmp(&x, &y, sizeof x) == 0;
        }
    }
    sf_seek(in->sf, 0, SEEK_SET);
    if (same) {
        in->raw_width = raw.raw_width;
        in->raw_big = raw.raw_big;
        in->raw_unsigned = raw.raw_unsigned;
    }
    free(decoded);
    free(bytes);
}

/* libsndfile's name of a container or a coding. */
static const char *format_name(int format, int command) {
    SF_FORMAT_INFO info;
    memset(&info, 0, sizeof info);
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || !info.name)
        return "an unknown format";
    return info.name;
}

int sound_input_open(sound_input *in, const char *path, char *err, size_t errlen) {
    memset(in, 0, sizeof *in);
    /* Non-blocking, so that a FIFO is not waited on before it is refused. */
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, strerror(errno));
        return 1;
    }
    if (fstat(fd, &in->file) != 0 || !S_ISREG(in->file.st_mode)) {
        snprintf(err, errlen, "cannot read %s: %s", path,
                 S_ISDIR(in->file.st_mode) ? "it is a folder" : "it is not a regular file");
        close(fd);
        return 1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    in->watch = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    in->sf = sf_open_fd(fd, SFM_READ, &in->info, SF_TRUE);
    if (!in->sf) {
        snprintf(err, errlen, "cannot read %s: %s", path, sf_strerror(nullptr));
        sound_input_close(in); /* libsndfile closed the descriptor it had */
        return 1;
    }
    if (in->info.channels < 1 || in->info.samplerate < 1) {
        snprintf(err, errlen, "cannot read %s: %d channels at %d Hz", path, in->info.channels,
                 in->info.samplerate);
        sound_input_close(in);
        return 1;
    }
    const coding *c = lossless_coding(in->info.format);
    /* Lossy codings are decoded to floats, which only a float output can take. */
    in->kind = c ? c->kind : SAMPLES_FLOAT;
    in->bits = c ? c->bits : 0;
    const int64_t frame = (int64_t)in->info.channels * (int64_t)sample_size(in->kind);
    in->block_frames = SOUND_BLOCK_BYTES / frame;
    in->block_frames = in->block_frames < 64 ? 64 : in->block_frames;
    choose_raw(in);
    return 0;
}

void sound_input_close(sound_input *in) {
    if (in->sf)
        sf_close(in->sf);
    in->sf = nullptr;
    if (in->watch > 0)
        close(in->watch);
    in->watch = -1;
}

int sound_input_unchanged(const sound_input *in) {
    struct stat now;
    return in->watch > 0 && fstat(in->watch, &now) == 0 && now.st_size == in->file.st_size &&
           now.st_mtim.tv_sec == in->file.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == in->file.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == in->file.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == in->file.st_ctim.tv_nsec;
}

int sound_output_format(const sound_input *in, int channels, int as_float, char *why,
                        size_t whylen) {
    SF_INFO probe;
    memset(&probe, 0, sizeof probe);
    probe.samplerate = in->info.samplerate;
    probe.channels = channels;
    probe.format = as_float ? SF_FORMAT_WAV | SF_FORMAT_FLOAT : in->info.format;
    const int container = in->info.format & SF_FORMAT_TYPEMASK;
    const int subformat = in->info.format & SF_FORMAT_SUBMASK;
    if (!as_float && subformat == SF_FORMAT_ALAW) {
        snprintf(why, whylen,
                 "A-law has no code for silence, so the leading frames could not be "
                 "zeros");
        return 0;
    }
    if (!as_float && !lossless_coding(in->info.format)) {
        snprintf(why, whylen, "its coding (%s) would change its samples if written again",
                 format_name(subformat, SFC_GET_FORMAT_INFO));
        return 0;
    }
    if (!sf_format_check(&probe)) {
        snprintf(why, whylen, "libsndfile cannot write %s files coded as %s with %d channel%s",
                 as_float ? "WAV" : format_name(container, SFC_GET_FORMAT_INFO),
                 as_float ? "32-bit float" : format_name(subformat, SFC_GET_FORMAT_INFO), channels,
                 channels == 1 ? "" : "s");
        return 0;
    }
    return probe.format;
}

/* Whether libsndfile's reading of the header found a data chunk longer than the file: its
   log then has a line like "data : 2000 (should be 1200)". */
static int header_claims_more(SNDFILE *sf) {
    static char log[16384];
    log[0] = '\0';
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log);
    const char *line = log;
    while (*line) {
        const size_t n = strcspn(line, "\n");
        const int data_chunk = strncmp(line, "data :", 6) == 0 || strncmp(line, "SSND :", 6) == 0;
        const char *should = strstr(line, "(should be ");
        if (data_chunk && should && should < line + n)
            return 1;
        line += n + (line[n] == '\n');
    }
    return 0;
}

/* Channel CHANNEL of FRAMES frames of BLOCK as raw words, the common byte layouts taken
   straight from the file's bytes. */
static void channel_words(const sound_input *in, const void *block, sf_count_t frames, int channel,
                          int32_t *words) {
    const size_t stride = (size_t)in->info.channels;
    const uint8_t *p = (const uint8_t *)block + (size_t)channel * in->raw_width;
    const size_t step = stride * in->raw_width;
    const int little = in->raw_width && !in->raw_big && !in->raw_unsigned;
    if (little && in->raw_width == 2) {
        for (sf_count_t k = 0; k < frames; k++, p += step)
            words[k] = (int32_t)((uint32_t)p[0] << 16 | (uint32_t)p[1] << 24);
    } else if (little && in->raw_width == 3) {
        for (sf_count_t k = 0; k < frames; k++, p += step)
            words[k] = (int32_t)((uint32_t)p[0] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 24);
    } else if (little && in->raw_width == 4) {
        for (sf_count_t k = 0; k < frames; k++, p += step)
            memcpy(&words[k], p, 4);
    } else {
        for (sf_count_t k = 0; k < frames; k++)
            words[k] = word_at(in, block, (size_t)k * stride + channel);
    }
}

/* Channel CHANNEL of FRAMES frames of BLOCK as the module reads it: floats. WORDS is scratch
   room for FRAMES raw words. */
static void channel_floats(const sound_input *in, const void *block, sf_count_t frames, int channel,
                           float *floats, int32_t *words) {
    const size_t stride = (size_t)in->info.channels;
    if (in->kind == SAMPLES_INT) {
        channel_words(in, block, frames, channel, words);
        for (sf_count_t k = 0; k < frames; k++)
            floats[k] = sound_raw_to_float(words[k]);
    } else if (in->kind == SAMPLES_FLOAT && (!in->raw_width || !in->raw_big)) {
        const float *f = (const float *)block + channel; /* the bytes are floats as they are */
        for (sf_count_t k = 0; k < frames; k++)
            memcpy(&floats[k], f + (size_t)k * stride, 4);
    } else {
        for (sf_count_t k = 0; k < frames; k++)
            floats[k] = float_at(in, block, (size_t)k * stride + channel);
    }
}

int sound_keep_format(const sound_input *in) {
    if (in->kind != SAMPLES_INT)
        return KEEP_FLOAT32;
    return in->bits <= 16 ? KEEP_INT16 : in->bits <= 24 ? KEEP_INT24 : KEEP_INT32;
}

/* FRAMES raw words packed at TO in the little-endian layout KEEP (2, 3 or 4 bytes). */
static void pack_words(const int32_t *words, sf_count_t frames, int keep, uint8_t *to) {
    for (sf_count_t k = 0; k < frames; k++) {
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

int sound_read_channel(sound_input *in, int channel, void **kept, size_t *size, char *err,
                       size_t errlen) {
    const int keep = sound_keep_format(in);
    const size_t width = keep == KEEP_FLOAT32 ? 4 : (size_t)keep;
    void *block = malloc(block_bytes(in));
    int32_t *words = (int32_t *)malloc((size_t)in->block_frames * 4);
    float *floats = (float *)malloc((size_t)in->block_frames * 4);
    int64_t frames = 0;
    int status = 0;
    if (!block || !words || !floats) {
        snprintf(err, errlen, "out of memory");
        status = 1;
    }
    if (status == 0 && sf_seek(in->sf, 0, SEEK_SET) != 0) {
        snprintf(err, errlen, "cannot read it again from its start");
        status = 1;
    }
    /* Room for what the header says from the start, grown by doubling beyond it. */
    int64_t want = in->info.frames > 0 && in->info.frames < INT32_MAX ? in->info.frames : 0;
    while (status == 0) {
        const sf_count_t got = read_block(in, block);
        if (got <= 0)
            break;
        if (frames + got > INT32_MAX) {
            snprintf(err, errlen, "it has more than %d frames", INT32_MAX);
            status = 1;
            break;
        }
        want = want < frames + got ? (frames + got) * 2 : want;
        if ((size_t)want * width > *size) {
            void *bigger = realloc(*kept, (size_t)want * width);
            if (!bigger) {
                snprintf(err, errlen, "out of memory");
                status = 1;
                break;
            }
            *kept = bigger;
            *size = (size_t)want * width;
        }
        uint8_t *to = (uint8_t *)*kept + (size_t)frames * width;
        if (keep == KEEP_FLOAT32) {
            channel_floats(in, block, got, channel, floats, words);
            memcpy(to, floats, (size_t)got * 4);
        } else {
            channel_words(in, block, got, channel, words);
            pack_words(words, got, keep, to);
        }
        frames += got;
    }
    if (status == 0 && sf_error(in->sf) != SF_ERR_NO_ERROR) {
        snprintf(err, errlen, "%s", sf_strerror(in->sf));
        status = 1;
    }
    free(block);
    free(words);
    free(floats);
    if (status == 0) {
        in->frames = frames;
        in->truncated = frames < in->info.frames || header_claims_more(in->sf);
    }
    return status;
}

int sound_output_open(sound_output *out, int fd, int format, const sound_input *in, int channels,
                      char *err, size_t errlen) {
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = in->info.samplerate;
    info.channels = channels;
    info.format = format;
    const coding *c = lossless_coding(format);
    out->kind = c ? c->kind : SAMPLES_FLOAT;
    out->channels = channels;
    out->raw_width = 0;
    out->digest = DIGEST_START;
    out->sf = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!out->sf) {
        snprintf(err, errlen, "%s", sf_strerror(nullptr));
        return 1;
    }
    /* The input's bytes go out as they are when the output lays them out the same way. */
    const int big = sf_command(out->sf, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    if (in->raw_width && format == in->info.format && big == in->raw_big)
        out->raw_width = in->raw_width;
    /* No PEAK chunk: it carries a time stamp, and equal inputs should give equal files. */
    sf_command(out->sf, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    for (int tag = SF_STR_FIRST; tag <= SF_STR_LAST; tag++) {
        const char *text = sf_get_string(in->sf, tag);
        if (text)
            sf_set_string(out->sf, tag, text);
    }
    if (channels == in->info.channels) {
        int *map = (int *)calloc((size_t)channels, sizeof *map);
        if (map && sf_command(in->sf, SFC_GET_CHANNEL_MAP_INFO, map,
                              (int)(channels * sizeof *map)) == SF_TRUE)
            sf_command(out->sf, SFC_SET_CHANNEL_MAP_INFO, map, (int)(channels * sizeof *map));
        free(map);
    }
    return 0;
}

int sound_output_close(sound_output *out, char *err, size_t errlen) {
    int failed = sf_error(out->sf) != SF_ERR_NO_ERROR;
    if (failed)
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
    int closed = sf_close(out->sf);
    if (closed != 0 && !failed) {
        snprintf(err, errlen, "%s", sf_error_number(closed));
        failed = 1;
    }
    out->sf = nullptr;
    return failed;
}

/* A 64-bit digest of BYTES at P, word by word, folded into *H: what an encoded output must
   read back to. */
static void digest(uint64_t *h, const void *p, size_t bytes) {
    const uint8_t *b = (const uint8_t *)p;
    uint64_t x = *h;
    for (; bytes >= 8; bytes -= 8, b += 8) {
        uint64_t w;
        memcpy(&w, b, 8);
        x = (x ^ w) * 0x100000001b3ull;
        x ^= x >> 29;
    }
    for (; bytes > 0; bytes--, b++)
        x = (x ^ *b) * 0x100000001b3ull;
    *h = x;
}

static sf_count_t write_block(sound_output *out, const void *block, sf_count_t frames) {
    if (!out->raw_width)
        digest(&out->digest, block, (size_t)frames * out->channels * sample_size(out->kind));
    if (out->raw_width) {
        const sf_count_t frame = (sf_count_t)out->raw_width * out->channels;
        const sf_count_t wrote = sf_write_raw(out->sf, block, frames * frame);
        return wrote < 0 ? wrote : wrote / frame;
    }
    if (out->kind == SAMPLES_INT)
        return sf_writef_int(out->sf, (const int *)block, frames);
    if (out->kind == SAMPLES_DOUBLE)
        return sf_writef_double(out->sf, (const double *)block, frames);
    return sf_writef_float(out->sf, (const float *)block, frames);
}

/* Equal as the module's floats: the same bits, or both NaN (the module's widening to double
   may quiet a signalling NaN). */
static int same_float(float a, float b) {
    return memcmp(&a, &b, sizeof a) == 0 || (isnan(a) && isnan(b));
}

/* Frames K of BLOCK (IN's) into TO (OUT's): the output's channels, from FIRST on, in the
   output's form. */
static void convert_block(const sound_input *in, const void *block, sf_count_t frames, int first,
                          const sound_output *out, void *to) {
    const int channels = in->info.channels;
    for (sf_count_t k = 0; k < frames; k++) {
        for (int c = 0; c < out->channels; c++) {
            const size_t from = (size_t)k * channels + first + c;
            const size_t at = (size_t)k * out->channels + c;
            if (out->raw_width)
                memcpy((uint8_t *)to + at * out->raw_width,
                       (const uint8_t *)block + from * in->raw_width, (size_t)in->raw_width);
            else if (out->kind == SAMPLES_INT)
                ((int32_t *)to)[at] = word_at(in, block, from);
            else if (out->kind == SAMPLES_DOUBLE)
                ((double *)to)[at] = double_at(in, block, from);
            else
                ((float *)to)[at] = float_at(in, block, from);
        }
    }
}

int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, char *err, size_t errlen) {
    const size_t out_sample = out->raw_width ? (size_t)out->raw_width : sample_size(out->kind);
    const size_t out_bytes = (size_t)in->block_frames * (size_t)out->channels * out_sample;
    /* A block goes out as read when nothing is to be picked or converted. */
    const int as_read =
        only_channel < 0 &&
        (out->raw_width ? in->raw_width != 0 : !in->raw_width && out->kind == in->kind);
    void *block = malloc(block_bytes(in));
    void *converted = as_read ? nullptr : malloc(out_bytes);
    void *zeros = malloc(out_bytes);
    float *floats = (float *)malloc((size_t)in->block_frames * 4);
    int32_t *words = (int32_t *)malloc((size_t)in->block_frames * 4);
    if (!block || !zeros || (!as_read && !converted) || !floats || !words) {
        snprintf(err, errlen, "out of memory");
        free(block);
        free(converted);
        free(zeros);
        free(floats);
        free(words);
        return COPY_FAILED;
    }
    /* Silence: zero bytes, but for unsigned 8-bit samples, whose zero is 128. */
    memset(zeros, out->raw_width && in->raw_unsigned ? 0x80 : 0, out_bytes);
    int status = COPY_OK;
    for (int64_t k = 0; k < shift; k++)
        if (expected[k] != 0.0f || signbit(expected[k]))
            status = COPY_DIFFERS;
    for (int64_t done = 0; status == COPY_OK && done < shift;) {
        sf_count_t n = shift - done < in->block_frames ? shift - done : in->block_frames;
        if (write_block(out, zeros, n) != n)
            status = COPY_FAILED;
        done += n;
    }
    if (status == COPY_OK && sf_seek(in->sf, 0, SEEK_SET) != 0)
        status = COPY_DIFFERS;
    int64_t frames = 0;
    while (status == COPY_OK) {
        const sf_count_t got = read_block(in, block);
        if (got <= 0)
            break;
        if (frames + got > in->frames) {
            status = COPY_DIFFERS;
            break;
        }
        const float *want = expected + shift + frames;
        channel_floats(in, block, got, check_channel, floats, words);
        if (memcmp(floats, want, (size_t)got * 4) != 0)
            for (sf_count_t k = 0; k < got && status == COPY_OK; k++)
                if (!same_float(floats[k], want[k]))
                    status = COPY_DIFFERS;
        if (status != COPY_OK)
            break;
        if (!as_read)
            convert_block(in, block, got, only_channel >= 0 ? only_channel : 0, out, converted);
        if (write_block(out, as_read ? block : converted, got) != got)
            status = COPY_FAILED;
        frames += got;
    }
    if (status == COPY_OK && sf_error(in->sf) != SF_ERR_NO_ERROR) {
        snprintf(err, errlen, "reading its input again failed: %s", sf_strerror(in->sf));
        status = COPY_FAILED;
    } else if (status == COPY_OK && frames != in->frames) {
        status = COPY_DIFFERS;
    } else if (status == COPY_FAILED) {
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
    }
    free(block);
    free(converted);
    free(zeros);
    free(floats);
    free(words);
    return status;
}

int sound_output_fits(int format, int channels, int64_t frames, char *why, size_t whylen) {
    const int container = format & SF_FORMAT_TYPEMASK;
    const int width = raw_width_of(format);
    /* Their chunk sizes are 32-bit: beyond 4 GiB of samples the header would wrap. */
    const int small = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX ||
                      container == SF_FORMAT_AIFF || container == SF_FORMAT_AU;
    const uint64_t bytes = (uint64_t)frames * (uint64_t)channels * (uint64_t)(width ? width : 4);
    if (small && bytes > 0xFFFFFFFFull - (1u << 16)) {
        snprintf(why, whylen, "its %llu bytes of samples are more than a %s file can hold (4 GiB)",
                 (unsigned long long)bytes, format_name(container, SFC_GET_FORMAT_INFO));
        return 0;
    }
    return 1;
}

int sound_output_verify(const sound_output *out, int fd, int64_t frames, char *err, size_t errlen) {
    SF_INFO info;
    memset(&info, 0, sizeof info);
    SNDFILE *sf = lseek(fd, 0, SEEK_SET) == 0 ? sf_open_fd(fd, SFM_READ, &info, SF_FALSE) : nullptr;
    if (!sf) {
        snprintf(err, errlen, "it cannot be read back: %s", sf_strerror(nullptr));
        return 1;
    }
    /* Every output: its header must say what was written. The input's own bytes need no
       more; what libsndfile encoded is read back whole. */
    if (out->raw_width || info.channels != out->channels || info.frames != frames) {
        const int fits = info.channels == out->channels && info.frames == frames;
        if (!fits)
            snprintf(err, errlen,
                     "libsndfile did not write its samples unchanged (its header says %lld of "
                     "%lld frames, %d of %d channels)",
                     (long long)info.frames, (long long)frames, info.channels, out->channels);
        sf_close(sf);
        return fits ? 0 : 1;
    }
    sound_input back;
    memset(&back, 0, sizeof back);
    back.sf = sf;
    back.info = info;
    back.kind = out->kind;
    back.block_frames = 4096;
    void *block = malloc(block_bytes(&back));
    uint64_t h = DIGEST_START;
    int64_t read = 0;
    sf_count_t got;
    while (block && (got = read_block(&back, block)) > 0) {
        digest(&h, block, (size_t)got * out->channels * sample_size(out->kind));
        read += got;
    }
    free(block);
    sf_close(sf);
    if (read != frames || h != out->digest) {
        snprintf(err, errlen,
                 "libsndfile did not write its samples unchanged (read back %lld of %lld frames%s)",
                 (long long)read, (long long)frames, read == frames ? ", different samples" : "");
        return 1;
    }
    return 0;
}

#endif
