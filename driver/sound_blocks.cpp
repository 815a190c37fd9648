// Sound files for `align` in bounded blocks: which codings can be carried unchanged, the read
// channel kept whole for the module, and the delayed copy of every channel into an output.
#ifdef CRESTSYNC_HAVE_SNDFILE

#include "sound_blocks.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Codings whose samples libsndfile hands over and takes back unchanged, and how. Companded
   8-bit codings decode to 16-bit words that encode back to the same code. */
struct coding {
    // The libsndfile subtype, compared without the container and byte-order bits.
    int subformat;
    // The sample type in which blocks of this coding are read and written.
    int kind;
    // The width of the integer samples; 0 for the floating-point codings.
    int bits;
};
// A coding that is missing here counts as lossy: it is read as floats and cannot be written back
// in its own format.
static const coding LOSSLESS[] = {
    {SF_FORMAT_PCM_S8, SAMPLES_INT, 8},    {SF_FORMAT_PCM_U8, SAMPLES_INT, 8},
    {SF_FORMAT_PCM_16, SAMPLES_INT, 16},   {SF_FORMAT_PCM_24, SAMPLES_INT, 24},
    {SF_FORMAT_PCM_32, SAMPLES_INT, 32},   {SF_FORMAT_ULAW, SAMPLES_INT, 16},
    {SF_FORMAT_ALAW, SAMPLES_INT, 16},     {SF_FORMAT_ALAC_16, SAMPLES_INT, 16},
    {SF_FORMAT_ALAC_20, SAMPLES_INT, 20},  {SF_FORMAT_ALAC_24, SAMPLES_INT, 24},
    {SF_FORMAT_ALAC_32, SAMPLES_INT, 32},  {SF_FORMAT_FLOAT, SAMPLES_FLOAT, 0},
    {SF_FORMAT_DOUBLE, SAMPLES_DOUBLE, 0},
};

// The mask drops container and byte order, so 16-bit PCM matches alike in WAV and AIFF. Null means
// lossy.
static const coding *lossless_coding(int format) {
    for (const coding &c : LOSSLESS)
        if ((format & SF_FORMAT_SUBMASK) == c.subformat)
            return &c;
    return nullptr;
}

// Integer and float samples both take 4 bytes, which lets sound_read_channel keep either kind in
// one buffer.
static size_t sample_size(int kind) {
    return kind == SAMPLES_DOUBLE ? 8 : 4;
}

/* libsndfile's name of a container or a coding. */
static const char *format_name(int format, int command) {
    SF_FORMAT_INFO info;
    // The query needs no open file, only the code in info.format; whether a container or a coding
    // is named depends on which masked part the caller passed.
    memset(&info, 0, sizeof info);
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || !info.name)
        return "an unknown format";
    return info.name;
}

int sound_input_open(sound_input *in, const char *path, char *err, size_t errlen) {
    // Starts with a null handle, so closing is harmless after any failed open.
    memset(in, 0, sizeof *in);
    /* Non-blocking, so that a FIFO is not waited on before it is refused. */
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        snprintf(err, errlen, "cannot read %s: %s", path, strerror(errno));
        return 1;
    }
    // Checks the descriptor and not the path, so the file examined is the one that will be read.
    // The result stays in in->file.
    if (fstat(fd, &in->file) != 0 || !S_ISREG(in->file.st_mode)) {
        snprintf(err, errlen, "cannot read %s: %s", path,
                 S_ISDIR(in->file.st_mode) ? "it is a folder" : "it is not a regular file");
        close(fd);
        return 1;
    }
    // The flag only mattered for the open; reads should block normally now that the file is known
    // to be regular.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // SF_TRUE hands the descriptor over to libsndfile, so sf_close closes it too.
    in->sf = sf_open_fd(fd, SFM_READ, &in->info, SF_TRUE);
    if (!in->sf) {
        snprintf(err, errlen, "cannot read %s: %s", path, sf_strerror(nullptr));
        return 1; /* libsndfile closed the descriptor */
    }
    // Later buffer sizes and sample positions multiply by the channel count, so it must be at
    // least 1.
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
    return 0;
}

// Clearing the handle makes a second call do nothing.
void sound_input_close(sound_input *in) {
    if (in->sf)
        sf_close(in->sf);
    in->sf = nullptr;
}

// Returns the libsndfile format for the output, or 0 with the reason in WHY. Nothing is opened or
// written, so a caller can ask before it creates a file.
int sound_output_format(const sound_input *in, int channels, int as_float, char *why,
                        size_t whylen) {
    SF_INFO probe;
    memset(&probe, 0, sizeof probe);
    // The check below depends on the channel count as well as the format, since containers and
    // codings differ in how many channels they take.
    probe.samplerate = in->info.samplerate;
    probe.channels = channels;
    probe.format = as_float ? SF_FORMAT_WAV | SF_FORMAT_FLOAT : in->info.format;
    const int container = in->info.format & SF_FORMAT_TYPEMASK;
    const int subformat = in->info.format & SF_FORMAT_SUBMASK;
    // Applies only when the input's own format is kept; a float WAV can take the decoded samples
    // of a lossy file.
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
    // Static to keep 16 KB off the stack, so two threads must not run this at once.
    static char log[16384];
    // Leaves an empty log, and so an answer of no, if the command writes nothing.
    log[0] = '\0';
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log);
    const char *line = log;
    while (*line) {
        const size_t n = strcspn(line, "\n");
        // SSND is the name that AIFF gives its sample chunk.
        const int data_chunk = strncmp(line, "data :", 6) == 0 || strncmp(line, "SSND :", 6) == 0;
        const char *should = strstr(line, "(should be ");
        // strstr searches to the end of the whole log, so a match counts only if it lies within
        // this line.
        if (data_chunk && should && should < line + n)
            return 1;
        // Steps over the newline when there is one, and stops on the terminator after a last line
        // without it.
        line += n + (line[n] == '\n');
    }
    return 0;
}

/* The next block of IN, in its kind: the frames read, 0 at the end. */
static sf_count_t read_block(sound_input *in, void *block) {
    // libsndfile scales integers to the full 32 bits, so a 16-bit sample of 1 arrives as 65536.
    // Writing shifts it back to 1, and that round trip keeps the samples unchanged.
    if (in->kind == SAMPLES_INT)
        return sf_readf_int(in->sf, (int *)block, SOUND_BLOCK_FRAMES);
    if (in->kind == SAMPLES_DOUBLE)
        return sf_readf_double(in->sf, (double *)block, SOUND_BLOCK_FRAMES);
    return sf_readf_float(in->sf, (float *)block, SOUND_BLOCK_FRAMES);
}

// On success exactly one of RAW and FLOATS is set, by the input's kind, and the caller owns that
// memory; on failure both stay null. Only the requested channel is kept, while the others pass
// through the block buffer.
int sound_read_channel(sound_input *in, int channel, int32_t **raw, float **floats, char *err,
                       size_t errlen) {
    *raw = nullptr;
    *floats = nullptr;
    const int channels = in->info.channels;
    const size_t element = sample_size(in->kind);
    void *block = malloc((size_t)SOUND_BLOCK_FRAMES * (size_t)channels * element);
    /* The kept channel grows by doubling from what the header says, clamped to a block. */
    int64_t capacity = in->info.frames > 0 && in->info.frames < INT32_MAX ? in->info.frames : 0;
    // A header length of 0 or below, or of INT32_MAX or more, is not used and gives one block to
    // start with. The true length comes from the reads alone.
    capacity = capacity < SOUND_BLOCK_FRAMES ? SOUND_BLOCK_FRAMES : capacity;
    void *kept = malloc((size_t)capacity * 4);
    int64_t frames = 0;
    int status = 0;
    if (!block || !kept) {
        snprintf(err, errlen, "out of memory");
        status = 1;
    }
    // Success is a returned position of 0, the start of the file.
    if (status == 0 && sf_seek(in->sf, 0, SEEK_SET) != 0) {
        snprintf(err, errlen, "cannot read it again from its start");
        status = 1;
    }
    while (status == 0) {
        const sf_count_t got = read_block(in, block);
        // The end and a read error both stop the loop; sf_error tells them apart afterwards.
        if (got <= 0)
            break;
        // Frame counts must fit an int32_t, so this is tested before the buffer grows.
        if (frames + got > INT32_MAX) {
            snprintf(err, errlen, "it has more than %d frames", INT32_MAX);
            status = 1;
            break;
        }
        if (frames + got > capacity) {
            // One doubling is enough: a read brings at most one block and the capacity is never
            // below one. The cap at INT32_MAX still holds the data because of the check above.
            int64_t grown = capacity * 2 > INT32_MAX ? INT32_MAX : capacity * 2;
            // Kept in a separate pointer, so the old buffer can still be freed if this fails.
            void *bigger = realloc(kept, (size_t)grown * 4);
            if (!bigger) {
                snprintf(err, errlen, "out of memory");
                status = 1;
                break;
            }
            kept = bigger;
            capacity = grown;
        }
        for (sf_count_t k = 0; k < got; k++) {
            // Samples are interleaved by frame: in a stereo file, frame 3 of channel 1 is at 3 * 2
            // + 1 = 7.
            const size_t at = (size_t)k * (size_t)channels + (size_t)channel;
            if (in->kind == SAMPLES_INT)
                ((int32_t *)kept)[frames + k] = ((const int32_t *)block)[at];
            else if (in->kind == SAMPLES_DOUBLE)
                ((float *)kept)[frames + k] = (float)((const double *)block)[at];
            else
                ((float *)kept)[frames + k] = ((const float *)block)[at];
        }
        frames += got;
    }
    if (status == 0 && sf_error(in->sf) != SF_ERR_NO_ERROR) {
        snprintf(err, errlen, "%s", sf_strerror(in->sf));
        status = 1;
    }
    free(block);
    if (status != 0) {
        free(kept);
        return status;
    }
    // The count actually read; sound_copy_delayed later requires its second reading to match it.
    in->frames = frames;
    // Two signs of a file cut short: fewer frames than the header gave, or a log line showing that
    // libsndfile already reduced the count itself.
    in->truncated = frames < in->info.frames || header_claims_more(in->sf);
    if (in->kind == SAMPLES_INT)
        *raw = (int32_t *)kept;
    else
        *floats = (float *)kept;
    return 0;
}

// IN supplies the sample rate, text tags and channel map, so it must still be open here.
int sound_output_open(sound_output *out, int fd, int format, const sound_input *in, int channels,
                      char *err, size_t errlen) {
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = in->info.samplerate;
    info.channels = channels;
    info.format = format;
    // Taken from the output's format and not the input's, so a float copy of a 16-bit file has a
    // different kind and gets converted block by block.
    const coding *c = lossless_coding(format);
    out->kind = c ? c->kind : SAMPLES_FLOAT;
    out->channels = channels;
    // SF_FALSE leaves the descriptor with the caller, who closes it after sound_output_close.
    out->sf = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!out->sf) {
        snprintf(err, errlen, "%s", sf_strerror(nullptr));
        return 1;
    }
    /* No PEAK chunk: it carries a time stamp, and equal inputs should give equal files. */
    sf_command(out->sf, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // Copies title, artist and similar texts before any samples are written; tags the input lacks
    // are skipped.
    for (int tag = SF_STR_FIRST; tag <= SF_STR_LAST; tag++) {
        const char *text = sf_get_string(in->sf, tag);
        if (text)
            sf_set_string(out->sf, tag, text);
    }
    // A map assigns a speaker to each channel, so it fits only an output with the same number of
    // channels.
    if (channels == in->info.channels) {
        int *map = (int *)calloc((size_t)channels, sizeof *map);
        // No map in the input, or no memory for one, is not an error; the output simply goes
        // without.
        if (map && sf_command(in->sf, SFC_GET_CHANNEL_MAP_INFO, map,
                              (int)(channels * sizeof *map)) == SF_TRUE)
            sf_command(out->sf, SFC_SET_CHANNEL_MAP_INFO, map, (int)(channels * sizeof *map));
        free(map);
    }
    return 0;
}

// The handle is closed and cleared whether or not there was an error. The first error is the one
// reported.
int sound_output_close(sound_output *out, char *err, size_t errlen) {
    int failed = sf_error(out->sf) != SF_ERR_NO_ERROR;
    if (failed)
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
    // Closing can write remaining data and the final header, so a full disk may show only here.
    // The handle is gone by then, so the text is found by error number.
    int closed = sf_close(out->sf);
    if (closed != 0 && !failed) {
        snprintf(err, errlen, "%s", sf_error_number(closed));
        failed = 1;
    }
    out->sf = nullptr;
    return failed;
}

// Returns the frames written; a caller must treat anything other than FRAMES as a failure.
static sf_count_t write_block(sound_output *out, const void *block, sf_count_t frames) {
    if (out->kind == SAMPLES_INT)
        return sf_writef_int(out->sf, (const int *)block, frames);
    if (out->kind == SAMPLES_DOUBLE)
        return sf_writef_double(out->sf, (const double *)block, frames);
    return sf_writef_float(out->sf, (const float *)block, frames);
}

/* Sample AT of BLOCK as the module reads it. */
static float as_module_float(int kind, const void *block, size_t at) {
    // Raw integers go through the shared conversion, so the comparison uses the same floats as
    // EXPECTED.
    if (kind == SAMPLES_INT)
        return sound_raw_to_float(((const int32_t *)block)[at]);
    if (kind == SAMPLES_DOUBLE)
        return (float)((const double *)block)[at];
    return ((const float *)block)[at];
}

/* Equal as the module's floats: the same bits, or both NaN (the module's widening to double
   may quiet a signalling NaN). */
static int same_float(float a, float b) {
    // Comparing bits keeps 0.0 and -0.0 apart, which == would treat as equal.
    return memcmp(&a, &b, sizeof a) == 0 || (isnan(a) && isnan(b));
}

// Writes SHIFT frames of silence and then the input, comparing CHECK_CHANNEL with EXPECTED on the
// way. EXPECTED must hold SHIFT plus in->frames floats. COPY_DIFFERS means the data does not match
// and leaves ERR untouched; COPY_FAILED sets it. After either, the output may be partly written.
int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, char *err, size_t errlen) {
    const int channels = in->info.channels;
    const size_t in_size = sample_size(in->kind), out_size = sample_size(out->kind);
    // When kind and channels both stay the same, the block is written as read and no second buffer
    // is needed.
    const int converts = out->kind != in->kind || only_channel >= 0;
    void *block = malloc((size_t)SOUND_BLOCK_FRAMES * (size_t)channels * in_size);
    void *converted =
        converts ? calloc((size_t)SOUND_BLOCK_FRAMES * (size_t)out->channels, out_size) : nullptr;
    // All-zero bytes are the value 0 in each of the three sample types, so one buffer serves as
    // silence for any kind.
    void *zeros = calloc((size_t)SOUND_BLOCK_FRAMES * (size_t)out->channels, out_size);
    if (!block || !zeros || (converts && !converted)) {
        snprintf(err, errlen, "out of memory");
        free(block);
        free(converted);
        free(zeros);
        return COPY_FAILED;
    }
    int status = COPY_OK;
    // The silence written is plain 0.0, so the module's result must begin with exactly that; even
    // a -0.0 counts as a difference.
    for (int64_t k = 0; k < shift; k++)
        if (expected[k] != 0.0f || signbit(expected[k]))
            status = COPY_DIFFERS;
    for (int64_t done = 0; status == COPY_OK && done < shift;) {
        // The last piece may be short: a shift of one block plus 10 frames writes a full block and
        // then 10.
        sf_count_t n = shift - done < SOUND_BLOCK_FRAMES ? shift - done : SOUND_BLOCK_FRAMES;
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
        // The input has grown since it was first read. Stopping here also keeps the comparison
        // from running past the end of EXPECTED.
        if (frames + got > in->frames) {
            status = COPY_DIFFERS;
            break;
        }
        // Input frame 0 belongs at expected[shift], so the blocks already read are added to the
        // shift.
        const float *want = expected + shift + frames;
        // The whole block is compared before any of it is written.
        for (sf_count_t k = 0; k < got; k++) {
            float have = as_module_float(in->kind, block, (size_t)k * channels + check_channel);
            if (!same_float(have, want[k])) {
                status = COPY_DIFFERS;
                break;
            }
        }
        if (status != COPY_OK)
            break;
        const void *written = block;
        if (converts) {
            // With channel 2 of 6 taken alone, frame 5 is read from 5 * 6 + 2 = 32 and lands at 5
            // in a one-channel output.
            const int first = only_channel >= 0 ? only_channel : 0;
            for (sf_count_t k = 0; k < got; k++) {
                for (int c = 0; c < out->channels; c++) {
                    const size_t from = (size_t)k * channels + first + c;
                    const size_t to = (size_t)k * out->channels + c;
                    // Copying bytes keeps each sample's exact bits, NaNs included. Where the kinds
                    // differ, the branch below stores floats, so the output must then be of the
                    // float kind.
                    if (out->kind == in->kind)
                        memcpy((char *)converted + to * out_size,
                               (const char *)block + from * in_size, in_size);
                    else
                        ((float *)converted)[to] = as_module_float(in->kind, block, from);
                }
            }
            written = converted;
        }
        if (write_block(out, written, got) != got)
            status = COPY_FAILED;
        frames += got;
    }
    // A read error ends the loop just like the end of the file, so it is looked for before the
    // frame count is judged.
    if (status == COPY_OK && sf_error(in->sf) != SF_ERR_NO_ERROR) {
        snprintf(err, errlen, "reading its input again failed: %s", sf_strerror(in->sf));
        status = COPY_FAILED;
    } else if (status == COPY_OK && frames != in->frames) {
        // The input ended earlier than on its first reading, so it has changed in between.
        status = COPY_DIFFERS;
    } else if (status == COPY_FAILED) {
        // Only failed writes reach this branch; a read error has already put its own text in ERR
        // above.
        snprintf(err, errlen, "%s", sf_strerror(out->sf));
    }
    free(block);
    free(converted);
    free(zeros);
    return status;
}

#endif
