// Sound files for `align`, read and written in bounded blocks through libsndfile. Samples
// travel unchanged: integer codings as libsndfile's left-justified 32-bit words, floats as
// floats, doubles as doubles; only a 32-bit float output converts them, as the module would.
#pragma once

#include <sndfile.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

/* How a file's samples travel through the tool. */
enum { SAMPLES_INT = 1, SAMPLES_FLOAT = 2, SAMPLES_DOUBLE = 3 };
/* Bytes of a block of samples (at least 64 frames): memory for the channels that are not
   kept stays at a few blocks, whatever the length. */
static const int64_t SOUND_BLOCK_BYTES = 128 << 10;

struct sound_input {
    SNDFILE *sf;
    SF_INFO info;
    int kind;             /* SAMPLES_* */
    int64_t block_frames; /* frames a block holds */
    int bits;             /* significant bits of an integer coding (8 to 32); 0 for floats */
    int64_t frames;       /* frames read by sound_read_channel */
    int truncated;        /* libsndfile read fewer frames than the header says */
    int raw_width;        /* bytes of a sample when the file's bytes are read as they are, or 0 */
    int raw_big;          /* those bytes are most significant first */
    int raw_unsigned;     /* and unsigned (8-bit WAV) */
    struct stat file;     /* the file opened, for identity checks */
    int watch;            /* the same file, to see whether it changed while it was aligned */
};

/* Opens PATH for reading. Only a regular file is read: a FIFO, device or folder is refused
   without being read from. Returns 0, or nonzero with one line (naming PATH) in ERR. */
int sound_input_open(sound_input *in, const char *path, char *err, size_t errlen);
void sound_input_close(sound_input *in);
/* Whether the input is as it was when opened: its size and times unchanged. */
int sound_input_unchanged(const sound_input *in);

/* The libsndfile format that holds IN's samples unchanged with CHANNELS channels, or 32-bit
   float WAV when AS_FLOAT. Returns 0 with the reason in WHY when libsndfile cannot write the
   input's coding and container, or the coding loses samples when written again. */
int sound_output_format(const sound_input *in, int channels, int as_float, char *why,
                        size_t whylen);

/* The layouts a read channel is kept in: packed little-endian integers of 2, 3 or 4 bytes
   (the module's int16, int24 and int32 codes) or 32-bit floats. */
enum { KEEP_FLOAT32 = 0, KEEP_INT16 = 2, KEEP_INT24 = 3, KEEP_INT32 = 4 };
/* The layout that holds IN's samples exactly (floats for float, double and lossy codings). */
int sound_keep_format(const sound_input *in);

/* Reads IN from its start and keeps channel CHANNEL (from 0) whole in *KEPT, in the layout
   sound_keep_format gives. *KEPT (*SIZE bytes) is grown as needed; the caller frees it and may
   pass it again for the next file. Sets in->frames and in->truncated. Returns 0, or nonzero
   with one line in ERR. */
int sound_read_channel(sound_input *in, int channel, void **kept, size_t *size, char *err,
                       size_t errlen);

/* A raw word (left-justified integer sample) as the module reads it: a float in -1..1. */
static inline float sound_raw_to_float(int32_t raw) {
    return (float)((double)raw * 0x1p-31);
}

struct sound_output {
    SNDFILE *sf;
    int kind;        /* how samples are handed to libsndfile */
    int channels;    /* channels written */
    int raw_width;   /* bytes of a sample when the input's bytes are written as they are, or 0 */
    uint64_t digest; /* of the samples handed to libsndfile to encode */
};

/* Starts an output on the open file FD (which stays open) in FORMAT with CHANNELS channels at
   IN's rate, carrying IN's text tags and, when every channel is written, its channel map.
   Returns 0, or nonzero with one line in ERR. */
int sound_output_open(sound_output *out, int fd, int format, const sound_input *in, int channels,
                      char *err, size_t errlen);
/* Finishes the output: header written, file closed by libsndfile (FD stays open). Returns 0,
   or nonzero with one line in ERR when any write failed. */
int sound_output_close(sound_output *out, char *err, size_t errlen);

/* Whether an output in FORMAT of CHANNELS channels and FRAMES frames fits its container (WAV,
   AIFF and AU sizes are 32-bit); 0 with the reason in WHY when it does not. */
int sound_output_fits(int format, int channels, int64_t frames, char *why, size_t whylen);

/* After sound_output_close: the output's header, read back from FD, must say FRAMES frames of
   its channels, and an output that libsndfile encoded must hold exactly the samples it was
   given. Returns 0, or nonzero with one line in ERR. */
int sound_output_verify(const sound_output *out, int fd, int64_t frames, char *err, size_t errlen);

/* Results of sound_copy_delayed. */
enum { COPY_OK = 0, COPY_DIFFERS = 1, COPY_FAILED = 2 };

/* Writes OUT as SHIFT frames of silence followed by every frame of IN, read again from its
   start in blocks: all channels, or only ONLY_CHANNEL (from 0; -1 for all). Channel
   CHECK_CHANNEL of what is written must equal, as floats, EXPECTED (the module's target:
   SHIFT zeros, then in->frames samples). Returns COPY_OK; COPY_DIFFERS when it does not (or
   the input no longer has the frames it had); COPY_FAILED on a read or write error, with one
   line in ERR. */
int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, char *err, size_t errlen);
