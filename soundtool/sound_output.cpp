// The outputs of `align`: the format each input can be written in, the delayed copy of every
// channel in blocks, the header patched after libsndfile, and the checks that read the
// output back.
#ifdef CRESTSYNC_HAVE_SNDFILE

#include "sound_output.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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
        container_rate_text(in->header.rate, rate, sizeof rate);
        snprintf(why, whylen, "its rate, %s Hz, is no whole number, which a WAV file cannot hold",
                 rate);
        return 0;
    }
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

/* What OUT's header must say of IN's: the same rate, depth and layout where the output has
   IN's container and coding; a float output keeps a WAVEX layout. One channel of several has
   its own position and no more. */
static void header_wanted(sound_output *out, const sound_input *in, int only_channel) {
    container_facts *w = &out->want;
    *w = in->header;
    const int same_coding = out->format == in->info.format;
    if (!same_coding)
        w->declared_bits = 0;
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
    sound_digest_start(&out->digest);
    header_wanted(out, in, only_channel);
    out->sf = sound_sf_open(fd, SFM_WRITE, &info, SF_FALSE, err, errlen);
    if (!out->sf)
        return 1;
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
    if (!failed && out->want.kind != HEADER_OTHER && container_patch(out->fd, &out->want) != 0) {
        snprintf(err, errlen, "its header could not be given the input's rate, depth and layout");
        failed = 1;
    }
    return failed;
}

static sf_count_t write_block(sound_output *out, const void *block, sf_count_t frames) {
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

/* Equal as the module's floats: the same bits, or both NaN (the module's widening to double
   may quiet a signalling NaN). */
static int same_float(float a, float b) {
    return memcmp(&a, &b, sizeof a) == 0 || (isnan(a) && isnan(b));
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
                ((float *)to)[at] = sound_float_at(in, block, from);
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

int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, char *err, size_t errlen) {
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
    while (status == COPY_OK) {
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
        if (memcmp(floats, want, (size_t)got * 4) != 0)
            for (int64_t k = 0; k < got && status == COPY_OK; k++)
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
    const int64_t first_frames = in->frames;
    if (status == COPY_OK && sound_input_end(in, frames, why, sizeof why) != 0) {
        status = COPY_FAILED;
        read_failed = 1;
    } else if (status == COPY_OK && frames != first_frames) {
        status = COPY_DIFFERS;
    }
    if (status == COPY_FAILED && read_failed)
        snprintf(err, errlen, "reading its input again failed: %s", why);
    else if (status == COPY_FAILED)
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
    return 1;
}

int sound_output_verify(const sound_output *out, int64_t frames, char *err, size_t errlen) {
    char why[512] = "";
    sound_input back;
    if (sound_input_open_fd(&back, out->fd, "it", SOUND_OPEN_DECODED, why, sizeof why) != 0) {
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
        int restarted = block ? sound_input_restart(&back, why, sizeof why) : PASS_FAILED;
        while (restarted == PASS_OK &&
               (got = sound_read_block(&back, block, why, sizeof why)) > 0) {
            sound_digest_add(&h, block, (size_t)got * out->channels * sound_sample_size(out->kind));
            read += got;
        }
        free(block);
        if (restarted != PASS_OK || got < 0 || sound_input_end(&back, read, why, sizeof why) != 0) {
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

#endif
