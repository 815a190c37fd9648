// The outputs of `align`: the format each input can be written in, the delayed copy of every
// channel in blocks, the header patched after libsndfile, and the checks that read the
// output back.
#ifdef CRESTSYNC_HAVE_SNDFILE

#include "sound_output.h"

#include "file_pool.h"
#include "flac_tags.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>

int sound_output_format(const sound_input *in, int channels, int as_float, char *why,
                        size_t whylen) {
    const int container = in->info.format & SF_FORMAT_TYPEMASK;
    const int subformat = in->info.format & SF_FORMAT_SUBMASK;
    SF_INFO probe;
    memset(&probe, 0, sizeof probe);
    probe.samplerate = in->info.samplerate;
    probe.channels = channels;
    probe.format = !as_float               ? in->info.format
                   : in->header.extensible ? SF_FORMAT_WAVEX | SF_FORMAT_FLOAT
                                           : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (!as_float && subformat == SF_FORMAT_ALAW) {
        snprintf(why, whylen,
                 "A-law has no code for silence, so the leading frames could not be "
                 "zeros");
        return 0;
    }
    if (!as_float && !sound_lossless_coding(in->info.format)) {
        snprintf(why, whylen, "its coding (%s) would change its samples if written again",
                 sound_format_name(subformat));
        return 0;
    }
    /* A WAV file holds a whole number of Hz; AIFF and CAF outputs keep the input's own rate. */
    if (as_float && in->header.rate != floorl(in->header.rate)) {
        char rate[64];
        container_rate_text(in->header.rate, 0, rate, sizeof rate);
        snprintf(why, whylen, "its rate, %s Hz, is no whole number, which a WAV file cannot hold",
                 rate);
        return 0;
    }
    /* libsndfile reads an AIFF's rate of 2^30 Hz or more, of 0 Hz or of no number as one of
       its own, which a WAV output would get in its place. */
    if (as_float && in->header.rate != (long double)in->info.samplerate) {
        char rate[64];
        container_rate_text(in->header.rate, 0, rate, sizeof rate);
        snprintf(why, whylen,
                 "its rate, %s Hz, is not the %d Hz libsndfile reads, which a WAV file would get",
                 rate, in->info.samplerate);
        return 0;
    }
    /* One-byte samples have no byte order: an 8-bit AIFC marked little-endian ('sowt'), which
       libsndfile cannot write, is written as the plain AIFF of the same bytes. */
    if (!as_float && sound_raw_width_of(probe.format) == 1 && !sf_format_check(&probe))
        probe.format &= ~SF_FORMAT_ENDMASK;
    /* libsndfile writes big-endian PCM of an AIFF's own byte order as a plain AIFF; asked for
       big endian it writes an AIFC, whose compression type then becomes the input's ('NONE'). */
    else if (!as_float && container == SF_FORMAT_AIFF && in->header.aifc_code[0] &&
             (probe.format & SF_FORMAT_ENDMASK) == SF_ENDIAN_FILE &&
             sound_raw_width_of(probe.format) > 1 &&
             sound_lossless_coding(probe.format)->kind == SAMPLES_INT)
        probe.format |= SF_ENDIAN_BIG;
    if (!sf_format_check(&probe)) {
        snprintf(why, whylen, "libsndfile cannot write %s files coded as %s with %d channel%s",
                 as_float ? "WAV" : sound_format_name(container),
                 as_float ? "32-bit float" : sound_format_name(subformat), channels,
                 channels == 1 ? "" : "s");
        return 0;
    }
    return probe.format;
}

/* Where the digest of an output's samples starts. */
static const uint64_t DIGEST_START = 0xcbf29ce484222325ull;

static inline uint64_t digest_word(uint64_t x, uint64_t w) {
    x = (x ^ w) * 0x100000001b3ull;
    return x ^ (x >> 29);
}

void sound_digest_start(sound_digest *d) {
    d->h = DIGEST_START;
    d->tail_bytes = 0;
}

void sound_digest_add(sound_digest *d, const void *p, size_t bytes) {
    const uint8_t *b = (const uint8_t *)p;
    /* Bytes left over from the last call complete a word first, so that any split of the same
       bytes gives the same digest. */
    while (d->tail_bytes > 0 && d->tail_bytes < 8 && bytes > 0) {
        d->tail[d->tail_bytes++] = *b++;
        bytes--;
    }
    if (d->tail_bytes == 8) {
        uint64_t w;
        memcpy(&w, d->tail, 8);
        d->h = digest_word(d->h, w);
        d->tail_bytes = 0;
    }
    for (; bytes >= 8; bytes -= 8, b += 8) {
        uint64_t w;
        memcpy(&w, b, 8);
        d->h = digest_word(d->h, w);
    }
    memcpy(d->tail + d->tail_bytes, b, bytes);
    d->tail_bytes += (unsigned)bytes;
}

uint64_t sound_digest_end(const sound_digest *d) {
    uint64_t x = d->h;
    for (unsigned i = 0; i < d->tail_bytes; i++)
        x = (x ^ d->tail[i]) * 0x100000001b3ull;
    return x ^ d->tail_bytes;
}

/* The position of channel CHANNEL in a WAVEX mask: the CHANNEL-th bit set (from 0), or 0
   when the mask names fewer positions. */
static uint32_t mask_bit(uint32_t mask, int channel) {
    for (uint32_t bit = 1; bit; bit <<= 1)
        if ((mask & bit) && channel-- == 0)
            return bit;
    return 0;
}

/* Whether FORMAT writes the samples of IN's coding: its own format, or the same but for a byte
   order that one-byte samples do not have, or that an AIFF has as its own (big endian). */
static int same_coding(int format, const sound_input *in) {
    const int end = format & SF_FORMAT_ENDMASK, in_end = in->info.format & SF_FORMAT_ENDMASK;
    const int aiff_big = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF && end == SF_ENDIAN_BIG &&
                         in_end == SF_ENDIAN_FILE;
    return format == in->info.format ||
           ((format & ~SF_FORMAT_ENDMASK) == (in->info.format & ~SF_FORMAT_ENDMASK) &&
            (sound_raw_width_of(format) == 1 || aiff_big));
}

/* What OUT's header must say of IN's: the same rate, depth and layout where the output has
   IN's container and coding; a float output keeps a WAVEX layout. One channel of several has
   its own position and no more. */
static void header_wanted(sound_output *out, const sound_input *in, int only_channel) {
    container_facts *w = &out->want;
    *w = in->header;
    if (!same_coding(out->format, in)) {
        w->declared_bits = BITS_UNKNOWN;
        memset(w->aifc_code, 0, sizeof w->aifc_code);
    }
    if ((out->format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX && w->extensible)
        w->kind = HEADER_RIFF; /* a float WAVEX output of any extensible input */
    else if ((out->format & SF_FORMAT_TYPEMASK) != (in->info.format & SF_FORMAT_TYPEMASK))
        w->kind = HEADER_OTHER;
    if (only_channel >= 0 && w->extensible) {
        w->channel_mask = mask_bit(w->channel_mask, only_channel);
        memset(w->sub_format, 0, sizeof w->sub_format);
    }
}

int sound_output_open(sound_output *out, int fd, int format, const sound_input *in, int channels,
                      int only_channel, char *err, size_t errlen) {
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = in->info.samplerate;
    info.channels = channels;
    info.format = format;
    const sound_coding *c = sound_lossless_coding(format);
    out->fd = fd;
    out->format = format;
    out->kind = c ? c->kind : SAMPLES_FLOAT;
    out->channels = channels;
    out->raw_width = 0;
    out->frames = 0;
    out->flac_mask[0] = '\0';
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC && in->flac_mask[0] && only_channel < 0)
        memcpy(out->flac_mask, in->flac_mask, sizeof out->flac_mask);
    else if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC && in->flac_mask[0])
        snprintf(out->flac_mask, sizeof out->flac_mask, "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x%04X",
                 (unsigned)mask_bit((uint32_t)strtoul(strchr(in->flac_mask, '=') + 1, nullptr, 16),
                                    only_channel));
    sound_digest_start(&out->digest);
    header_wanted(out, in, only_channel);
    out->sf = sound_sf_open(fd, SFM_WRITE, &info, SF_FALSE, err, errlen);
    if (!out->sf)
        return 1;
    /* The input's bytes go out as they are when the output lays them out the same way. */
    const int big = sf_command(out->sf, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    if (in->raw_width && same_coding(format, in) && (big == in->raw_big || in->raw_width == 1))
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
    /* The counts of an odd number of bytes (one-byte or 24-bit samples), which libsndfile's
       AIFF writer gives as one more. */
    out->want.frames = out->frames;
    out->want.frame_bytes = sound_raw_width_of(out->format) * out->channels;
    int patched =
        failed || out->want.kind == HEADER_OTHER ? 0 : container_patch(out->fd, &out->want);
    const int tagged = !failed && patched == 0 && out->flac_mask[0];
    if (tagged)
        patched = flac_tags_add(out->fd, out->flac_mask);
    if (patched > 0) /* a write failed: the system's reason, as for any other write */
        snprintf(err, errlen, "%s", strerror(patched));
    else if (tagged && patched == FLAC_TAGS_TOO_LONG)
        snprintf(err, errlen,
                 "its Vorbis comment with the channel mask entry would be more than the 16 MiB a "
                 "FLAC metadata block holds");
    else if (tagged && patched < 0)
        snprintf(err, errlen, "its metadata could not be read to add the channel mask entry");
    else if (patched < 0)
        snprintf(err, errlen, "its header could not be given the input's rate, depth and layout");
    failed = failed || patched != 0;
    return failed;
}

static sf_count_t write_block(sound_output *out, const void *block, sf_count_t frames) {
    out->frames += frames;
    if (!out->raw_width)
        sound_digest_add(&out->digest, block,
                         (size_t)frames * out->channels * sound_sample_size(out->kind));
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

/* Whether N floats read from an input are the module's target, bit for bit: the reader moves
   float samples as bits, and the module too but for its widening to double, which quiets a
   signalling NaN (sets its quiet bit, keeps its sign and payload). Any other difference, from
   one NaN to another too, is a change. */
static int same_floats(const float *read, const float *target, int64_t n) {
    if (memcmp(read, target, (size_t)n * 4) == 0)
        return 1;
    for (int64_t k = 0; k < n; k++) {
        uint32_t a, b;
        memcpy(&a, read + k, 4);
        memcpy(&b, target + k, 4);
        const int signalling = (a & 0x7fc00000u) == 0x7f800000u && (a & 0x003fffffu) != 0;
        if (a != b && !(signalling && b == (a | 0x00400000u)))
            return 0;
    }
    return 1;
}

/* Frames K of BLOCK (IN's) into TO (OUT's): the output's channels, from FIRST on, in the
   output's form. */
static void convert_block(const sound_input *in, const void *block, int64_t frames, int first,
                          const sound_output *out, void *to) {
    const int channels = in->info.channels;
    for (int64_t k = 0; k < frames; k++) {
        for (int c = 0; c < out->channels; c++) {
            const size_t from = (size_t)k * channels + first + c;
            const size_t at = (size_t)k * out->channels + c;
            if (out->raw_width)
                memcpy((uint8_t *)to + at * out->raw_width,
                       (const uint8_t *)block + from * in->raw_width, (size_t)in->raw_width);
            else if (out->kind == SAMPLES_INT)
                ((int32_t *)to)[at] = sound_word_at(in, block, from);
            else if (out->kind == SAMPLES_DOUBLE)
                ((double *)to)[at] = sound_double_at(in, block, from);
            else
                sound_float_to(in, block, from, (float *)to + at);
        }
    }
}

/* The byte of silence in raw samples: zero, but for unsigned 8-bit samples (128) and u-law
   (0xFF, its positive zero). */
static int silence_byte(const sound_input *in, const sound_output *out) {
    if (!out->raw_width)
        return 0;
    return in->raw_unsigned ? 0x80 : in->raw_ulaw ? 0xFF : 0;
}

/* Bytes of the data a chunk of the direct copy takes: long outputs are copied by several
   threads at once, each a chunk at a time. */
static const int64_t DIRECT_CHUNK_LEAST = 1 << 20, DIRECT_CHUNK_MOST = 16 << 20;

/* The direct copy of a raw input's data into its output: the file's bytes, from where they
   start, checked block by block against the module's target and moved by the kernel. */
struct direct_copy {
    sound_input *in;
    int out_fd;
    int64_t in_at, out_at; /* where the data start in the input, and go in the output */
    int64_t frames;        /* of the data */
    int64_t chunk_frames;  /* per chunk */
    int check_channel;
    const float *expected;   /* the target from the first data frame on */
    std::atomic<int> status; /* COPY_*: the worst of the chunks' */
    std::atomic<int> err_no; /* a write's errno */
};

/* Moves BYTES bytes from FROM in the input to AT in the output: by the kernel, which may share
   the extents, or else written from BLOCK, which holds them. */
static int move_bytes(direct_copy *d, int64_t from, int64_t at, const void *block, size_t bytes) {
    loff_t in_off = from, out_off = at;
    size_t left = bytes;
    while (left > 0) {
        const ssize_t n = copy_file_range(d->in->watch, &in_off, d->out_fd, &out_off, left, 0);
        if (n <= 0)
            break;
        left -= (size_t)n;
    }
    while (left > 0) {
        const ssize_t n =
            pwrite(d->out_fd, (const uint8_t *)block + (bytes - left), left, at + (bytes - left));
        if (n <= 0) {
            d->err_no = n < 0 ? errno : ENOSPC;
            return COPY_FAILED;
        }
        left -= (size_t)n;
    }
    return COPY_OK;
}

static void copy_chunk(int c, void *arg) {
    direct_copy *d = (direct_copy *)arg;
    sound_input *in = d->in;
    const size_t frame = (size_t)in->raw_width * (size_t)in->info.channels;
    const int64_t first = (int64_t)c * d->chunk_frames;
    const int64_t end = first + d->chunk_frames < d->frames ? first + d->chunk_frames : d->frames;
    void *block = malloc(sound_block_bytes(in));
    float *floats = (float *)malloc((size_t)in->block_frames * 4);
    int32_t *words = (int32_t *)malloc((size_t)in->block_frames * 4);
    int status = block && floats && words ? COPY_OK : COPY_FAILED;
    if (status != COPY_OK)
        d->err_no = ENOMEM;
    for (int64_t k = first; status == COPY_OK && k < end && d->status == COPY_OK;) {
        const int64_t n = end - k < in->block_frames ? end - k : in->block_frames;
        const size_t bytes = (size_t)n * frame;
        const ssize_t got = pread(in->watch, block, bytes, d->in_at + k * (int64_t)frame);
        if (got != (ssize_t)bytes) { /* shorter than when it was read: it changed */
            status = COPY_DIFFERS;
            break;
        }
        sound_channel_floats(in, block, n, d->check_channel, floats, words);
        const float *want = d->expected + k;
        if (!same_floats(floats, want, n))
            status = COPY_DIFFERS;
        if (status == COPY_OK)
            status = move_bytes(d, d->in_at + k * (int64_t)frame, d->out_at + k * (int64_t)frame,
                                block, bytes);
        k += n;
    }
    free(block);
    free(floats);
    free(words);
    int worst = d->status;
    while (status > worst && !d->status.compare_exchange_weak(worst, status))
        ;
}

static int pick_chunk(int, void *) {
    return 1;
}

/* Whether the data of IN, from its fresh handle on, are its file's bytes where the handle
   stands, in->frames of them: their first block read by libsndfile shows it. Sets *AT. */
static int data_in_place(sound_input *in, void *block, void *bytes, int64_t *at) {
    struct stat st;
    const int64_t frame = (int64_t)in->raw_width * in->info.channels;
    *at = lseek(in->watch, 0, SEEK_CUR);
    if (*at < 0 || fstat(in->watch, &st) != 0 || *at + in->frames * frame > st.st_size)
        return 0;
    char why[512];
    const int64_t got = sound_read_block(in, block, why, sizeof why);
    const int64_t want = in->frames < in->block_frames ? in->frames : in->block_frames;
    return got == want &&
           pread(in->watch, bytes, (size_t)(got * frame), *at) == (ssize_t)(got * frame) &&
           memcmp(block, bytes, (size_t)(got * frame)) == 0;
}

/* The delayed copy's data, IN's raw bytes as they are into OUT (whose zeros are written):
   COPY_* as sound_copy_delayed, or -1 when the data are not the file's bytes in place (the
   caller copies them in blocks, from a fresh start). THREADS may share a long copy. */
static int copy_direct(sound_input *in, sound_output *out, int64_t shift, int check_channel,
                       const float *expected, int threads, void *block, char *err, size_t errlen) {
    int64_t in_at;
    const int64_t frame = (int64_t)in->raw_width * in->info.channels;
    void *bytes = malloc(sound_block_bytes(in));
    float *floats = (float *)malloc((size_t)in->block_frames * 4);
    int32_t *words = (int32_t *)malloc((size_t)in->block_frames * 4);
    const int in_place = bytes && floats && words && data_in_place(in, block, bytes, &in_at);
    free(bytes);
    /* The first block, which showed it, goes through libsndfile: the header is written before
       the data that follow it. */
    const int64_t first = in->frames < in->block_frames ? in->frames : in->block_frames;
    int status = COPY_OK;
    if (in_place) {
        sound_channel_floats(in, block, first, check_channel, floats, words);
        if (!same_floats(floats, expected + shift, first))
            status = COPY_DIFFERS;
    }
    free(floats);
    free(words);
    if (!in_place)
        return -1;
    if (status != COPY_OK)
        return status;
    if (write_block(out, block, first) != first) {
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
        return COPY_FAILED;
    }
    const int64_t out_at = lseek(out->fd, 0, SEEK_CUR);
    if (out_at < 0) {
        snprintf(err, errlen, "%s", strerror(errno));
        return COPY_FAILED;
    }
    direct_copy d;
    d.in = in;
    d.out_fd = out->fd;
    d.in_at = in_at + first * frame;
    d.out_at = out_at;
    d.frames = in->frames - first;
    /* A share for each thread, but no chunk smaller than a few blocks or longer than a few
       of them together. */
    int64_t chunk_bytes = d.frames * frame / (threads > 1 ? threads : 1);
    chunk_bytes = chunk_bytes < DIRECT_CHUNK_LEAST  ? DIRECT_CHUNK_LEAST
                  : chunk_bytes > DIRECT_CHUNK_MOST ? DIRECT_CHUNK_MOST
                                                    : chunk_bytes;
    d.chunk_frames = chunk_bytes / frame / in->block_frames * in->block_frames;
    d.chunk_frames = d.chunk_frames < in->block_frames ? in->block_frames : d.chunk_frames;
    d.check_channel = check_channel;
    d.expected = expected + shift + first;
    d.status = COPY_OK;
    d.err_no = 0;
    const int64_t chunks = (d.frames + d.chunk_frames - 1) / d.chunk_frames;
    file_pool_each((int)chunks, threads, pick_chunk, copy_chunk, &d);
    if (d.status == COPY_FAILED)
        snprintf(err, errlen, "%s", strerror(d.err_no ? (int)d.err_no : EIO));
    /* libsndfile goes on after the data, and counts them: its handle is moved past them and
       told the frames the file now holds (which are there, so nothing is cut). */
    sf_count_t total = shift + in->frames;
    if (d.status == COPY_OK && (sf_seek(out->sf, total, SEEK_SET) != total ||
                                sf_command(out->sf, SFC_FILE_TRUNCATE, &total, sizeof total) != 0 ||
                                lseek(out->fd, 0, SEEK_CUR) != out_at + d.frames * frame)) {
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
        return COPY_FAILED;
    }
    out->frames = total; /* the header's patch counts what the kernel moved too */
    return d.status;
}

int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, int threads, char *err,
                       size_t errlen) {
    const size_t out_sample =
        out->raw_width ? (size_t)out->raw_width : sound_sample_size(out->kind);
    const size_t out_bytes = (size_t)in->block_frames * (size_t)out->channels * out_sample;
    /* A block goes out as read when nothing is to be picked or converted. */
    const int as_read =
        only_channel < 0 &&
        (out->raw_width ? in->raw_width != 0 : !in->raw_width && out->kind == in->kind);
    void *block = malloc(sound_block_bytes(in));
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
    memset(zeros, silence_byte(in, out), out_bytes);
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
    char why[512] = "";
    const int restarted = status == COPY_OK ? sound_input_restart(in, why, sizeof why) : PASS_OK;
    if (restarted != PASS_OK)
        status = restarted == PASS_CHANGED ? COPY_DIFFERS : COPY_FAILED;
    int64_t frames = 0;
    int read_failed = restarted == PASS_FAILED;
    /* The input's bytes as they are: moved by the kernel where they lie in the file as one
       run, else (after a fresh start) copied in blocks below. */
    if (status == COPY_OK && as_read && out->raw_width) {
        const int direct =
            copy_direct(in, out, shift, check_channel, expected, threads, block, err, errlen);
        if (direct >= 0) {
            status = direct;
            frames = in->frames;
        } else {
            const int again = sound_input_restart(in, why, sizeof why);
            if (again != PASS_OK)
                status = again == PASS_CHANGED ? COPY_DIFFERS : COPY_FAILED;
            read_failed = again == PASS_FAILED;
        }
    }
    const int direct_done = frames > 0;
    while (status == COPY_OK && !direct_done) {
        const int64_t got = sound_read_block(in, block, why, sizeof why);
        if (got < 0) {
            status = COPY_FAILED;
            read_failed = 1;
        }
        if (got <= 0)
            break;
        if (frames + got > in->frames) {
            status = COPY_DIFFERS;
            break;
        }
        const float *want = expected + shift + frames;
        sound_channel_floats(in, block, got, check_channel, floats, words);
        if (!same_floats(floats, want, got))
            status = COPY_DIFFERS;
        if (status != COPY_OK)
            break;
        if (!as_read)
            convert_block(in, block, got, only_channel >= 0 ? only_channel : 0, out, converted);
        if (write_block(out, as_read ? block : converted, got) != got)
            status = COPY_FAILED;
        frames += got;
    }
    const int64_t first_frames = in->frames;
    if (status == COPY_OK && sound_input_end(in, frames, why, sizeof why) != 0) {
        status = COPY_FAILED;
        read_failed = 1;
    } else if (status == COPY_OK && frames != first_frames) {
        status = COPY_DIFFERS;
    }
    /* A second reading that fails on an input whose size or times changed since it was
       opened meets that change (a FLAC rewritten meanwhile looks damaged), not a bad file. */
    if (status == COPY_FAILED && read_failed && sound_input_unchanged(in) != 1)
        status = COPY_DIFFERS;
    if (status == COPY_FAILED && read_failed)
        snprintf(err, errlen, "reading its input again failed: %s", why);
    else if (status == COPY_FAILED && !direct_done)
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
    free(block);
    free(converted);
    free(zeros);
    free(floats);
    free(words);
    return status;
}

int sound_output_fits(int format, int channels, int64_t frames, char *why, size_t whylen) {
    const int container = format & SF_FORMAT_TYPEMASK;
    const int width = sound_raw_width_of(format);
    /* Their chunk sizes are 32-bit: beyond 4 GiB of samples the header would wrap. */
    const int small = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX ||
                      container == SF_FORMAT_AIFF || container == SF_FORMAT_AU;
    const uint64_t bytes = (uint64_t)frames * (uint64_t)channels * (uint64_t)(width ? width : 4);
    if (small && bytes > 0xFFFFFFFFull - (1u << 16)) {
        snprintf(why, whylen, "its %llu bytes of samples are more than a %s file can hold (4 GiB)",
                 (unsigned long long)bytes, sound_format_name(container));
        return 0;
    }
    /* libsndfile's 24-bit PAF writer fills its last block of 10 frames with zeros, which its
       header counts: the output would be longer than what was aligned. */
    if (container == SF_FORMAT_PAF && (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24 &&
        frames % 10 != 0) {
        snprintf(why, whylen,
                 "libsndfile's 24-bit PAF writer fills its last block of 10 frames, so the output "
                 "would hold %d frames of zeros past its %lld (--float writes a 32-bit float WAV)",
                 (int)(10 - frames % 10), (long long)frames);
        return 0;
    }
    return 1;
}

/* The read-back of sound_output_verify. */
static int verify_read_back(const sound_output *out, int64_t frames, char *err, size_t errlen) {
    char why[512] = "";
    sound_input back;
    const int opened =
        sound_input_open_fd(&back, out->fd, "it", SOUND_OPEN_DECODED, why, sizeof why);
    if (opened == 2) {
        snprintf(err, errlen, "too many open files");
        return 2;
    }
    if (opened != 0) {
        snprintf(err, errlen, "it cannot be read back: %s", why);
        return 1;
    }
    /* Every output: its header must say what was written. The input's own bytes need no
       more; what libsndfile encoded is read back whole. */
    int status = 0;
    if (back.info.channels != out->channels || back.info.frames != frames) {
        snprintf(err, errlen,
                 "libsndfile did not write its samples unchanged (its header says %lld of "
                 "%lld frames, %d of %d channels)",
                 (long long)back.info.frames, (long long)frames, back.info.channels, out->channels);
        status = 1;
    } else if (!out->raw_width) {
        void *block = malloc(sound_block_bytes(&back));
        sound_digest h;
        sound_digest_start(&h);
        int64_t read = 0, got = 0;
        errno = 0;
        int restarted = block ? sound_input_restart(&back, why, sizeof why) : PASS_FAILED;
        const int lost = errno;
        while (restarted == PASS_OK &&
               (got = sound_read_block(&back, block, why, sizeof why)) > 0) {
            sound_digest_add(&h, block, (size_t)got * out->channels * sound_sample_size(out->kind));
            read += got;
        }
        free(block);
        if (restarted == PASS_FAILED && (lost == EMFILE || lost == ENFILE)) {
            snprintf(err, errlen, "too many open files");
            status = 2;
        } else if (restarted != PASS_OK || got < 0 ||
                   sound_input_end(&back, read, why, sizeof why) != 0) {
            snprintf(err, errlen, "it cannot be read back: %s", why);
            status = 1;
        } else if (read != frames || sound_digest_end(&h) != sound_digest_end(&out->digest)) {
            snprintf(err, errlen,
                     "libsndfile did not write its samples unchanged (read back %lld of %lld "
                     "frames%s)",
                     (long long)read, (long long)frames,
                     read == frames ? ", different samples" : "");
            status = 1;
        }
    }
    sound_input_close(&back);
    return status;
}

int sound_output_no_room(int fd) {
    struct statvfs fs;
    /* A file system of no blocks at all (tmpfs without a limit) counts none free either. */
    if (fstatvfs(fd, &fs) != 0 || fs.f_blocks == 0)
        return 0;
    const unsigned long long free_blocks = geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    return free_blocks * fs.f_frsize < (1ull << 20);
}

int sound_output_verify(const sound_output *out, int64_t frames, char *err, size_t errlen) {
    const int status = verify_read_back(out, frames, err, errlen);
    if (status == 1 && sound_output_no_room(out->fd)) {
        snprintf(err, errlen, "%s", strerror(ENOSPC));
        return 2;
    }
    return status;
}

#endif
