// Sound files for the driver: a file into a buffer~ (floats) or a wavestore~ (the file's own
// sample format), and a buffer~ out to a 32-bit float WAV, through libsndfile. A failed load
// leaves whatever was bound to the name as it was.
#include "sound_files.h"

#include <stdio.h>

#ifdef CRESTSYNC_HAVE_SNDFILE

#include "standin/standin.h"

#include <math.h>
#include <sndfile.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Wavestore format codes. */
enum { STORE_FLOAT32 = 0, STORE_INT16 = 2, STORE_INT24 = 3, STORE_INT32 = 4 };

/* The wavestore format that holds the file's samples exactly: its own integer width, or
   float32 for float files and every other encoding. */
static int32_t store_format_of(int sf_format) {
    switch (sf_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        return STORE_INT16;
    case SF_FORMAT_PCM_24:
        return STORE_INT24;
    case SF_FORMAT_PCM_32:
        return STORE_INT32;
    default:
        return STORE_FLOAT32;
    }
}

static size_t element_size_of(int32_t format) {
    switch (format) {
    case STORE_INT16:
        return 2;
    case STORE_INT24:
        return 3;
    default:
        return 4;
    }
}

/* Reads every frame of SF into SAMPLES (frames x channels elements of FORMAT). 24-bit samples
   come from libsndfile left-justified in 32 bits with a zero low byte; the upper three bytes
   are the file's sample, stored least significant first. Returns the frames read. */
static sf_count_t read_all(SNDFILE *sf, int32_t format, sf_count_t frames, int channels,
                           void *samples, int as_float) {
    if (as_float)
        return sf_readf_float(sf, (float *)samples, frames);
    switch (format) {
    case STORE_INT16:
        return sf_readf_short(sf, (short *)samples, frames);
    case STORE_INT32:
        return sf_readf_int(sf, (int *)samples, frames);
    case STORE_INT24:
        break;
    default:
        return sf_readf_float(sf, (float *)samples, frames);
    }
    /* Packs in place from the front: element k's three bytes never overtake the unread
       32-bit word k + 1. */
    sf_count_t got = sf_readf_int(sf, (int *)samples, frames);
    int64_t count = (int64_t)(got > 0 ? got : 0) * channels;
    uint8_t *bytes = (uint8_t *)samples;
    for (int64_t k = 0; k < count; k++) {
        uint32_t raw;
        memcpy(&raw, bytes + 4 * k, 4);
        bytes[3 * k] = (uint8_t)(raw >> 8);
        bytes[3 * k + 1] = (uint8_t)(raw >> 16);
        bytes[3 * k + 2] = (uint8_t)(raw >> 24);
    }
    return got;
}

int sound_files_load(const char *name, const char *path, int as_wavestore, char *err,
                     size_t errlen) {
    SF_INFO info;
    memset(&info, 0, sizeof info);
    SNDFILE *sf = sf_open(path, SFM_READ, &info);
    if (!sf) {
        snprintf(err, errlen, "cannot read %s: %s", path, sf_strerror(NULL));
        return 1;
    }
    int status = 1;
    void *samples = NULL;
    const int32_t format = as_wavestore ? store_format_of(info.format) : STORE_FLOAT32;
    const size_t element = element_size_of(format);
    if (info.channels < 1 || info.frames < 0 || info.samplerate < 1) {
        snprintf(err, errlen, "cannot read %s: %d channels at %d Hz", path, info.channels,
                 info.samplerate);
    } else if (info.frames > INT32_MAX / info.channels ||
               (uint64_t)info.frames * info.channels * 4 > SIZE_MAX) {
        snprintf(err, errlen, "cannot read %s: %lld frames of %d channels is too long", path,
                 (long long)info.frames, info.channels);
    } else if (!(samples = calloc((size_t)info.frames * info.channels + 1, 4))) {
        snprintf(err, errlen, "cannot read %s: out of memory", path);
    } else if (read_all(sf, format, info.frames, info.channels, samples, !as_wavestore) !=
               info.frames) {
        snprintf(err, errlen, "cannot read %s: %s", path,
                 sf_error(sf) ? sf_strerror(sf) : "the file ends early");
    } else {
        const int32_t frames = (int32_t)info.frames;
        host_object *obj =
            as_wavestore
                ? standin_wavestore_new(name, format, frames, info.channels, info.samplerate)
                : standin_buffer_new(name, frames, info.channels, (float)info.samplerate);
        if (!obj) {
            snprintf(err, errlen, "cannot read %s: out of memory", path);
        } else {
            memcpy(standin_samples(obj), samples, (size_t)frames * info.channels * element);
            status = 0;
        }
    }
    free(samples);
    sf_close(sf);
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
    SNDFILE *sf = sf_open(path, SFM_WRITE, &info);
    if (!sf) {
        snprintf(err, errlen, "cannot write %s: %s", path, sf_strerror(NULL));
        return 1;
    }
    /* No PEAK chunk: it carries a time stamp, and equal buffers should give equal files. */
    sf_command(sf, SFC_SET_ADD_PEAK_CHUNK, NULL, SF_FALSE);
    sf_count_t wrote = sf_writef_float(sf, (const float *)standin_samples(obj), frames);
    int failed = wrote != frames;
    if (failed)
        snprintf(err, errlen, "cannot write %s: %s", path, sf_strerror(sf));
    if (sf_close(sf) != 0 && !failed) {
        snprintf(err, errlen, "cannot write %s: closing the file failed", path);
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
