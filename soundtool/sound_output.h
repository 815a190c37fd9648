// The outputs of `align`, written in bounded blocks through libsndfile from their input read
// again: SHIFT frames of silence, then every frame, in the input's own coding (its bytes as
// they are where the coding allows), the header patched to say what the input's says, and
// checked: the read channel against the module's target, the header read back, and what
// libsndfile encoded decoded again.
#pragma once

#include "container_header.h"
#include "sound_input.h"

#include <sndfile.h>
#include <stddef.h>
#include <stdint.h>

/* The libsndfile format that holds IN's samples unchanged with CHANNELS channels, or 32-bit
   float WAV (WAVEX for an input with a WAVEX layout, which it keeps) when AS_FLOAT. Returns 0 with
   the reason in WHY when libsndfile cannot write the input's coding and container, the coding loses
   samples when written again, or the output could not keep the input's depth or rate. */
int sound_output_format(const sound_input *in, int channels, int as_float, char *why,
                        size_t whylen);

/* A digest of bytes that does not depend on how they are split into calls. */
struct sound_digest {
    uint64_t h;
    uint8_t tail[8];
    unsigned tail_bytes;
};
void sound_digest_start(sound_digest *d);
void sound_digest_add(sound_digest *d, const void *p, size_t bytes);
uint64_t sound_digest_end(const sound_digest *d);

struct sound_output {
    SNDFILE *sf;
    int fd;        /* the output file (the caller's) */
    int format;    /* libsndfile's */
    int kind;      /* how samples are handed to libsndfile */
    int channels;  /* channels written */
    int raw_width; /* bytes of a sample when the input's bytes are written as they are, or 0 */
    container_facts want; /* what its header must say beyond libsndfile's own */
    sound_digest digest;  /* of the samples handed to libsndfile to encode */
    int64_t frames;       /* written */
    char flac_mask[64];   /* a FLAC's channel mask comment, added once libsndfile is done */
};

/* Starts an output on the open file FD (which stays open) in FORMAT with CHANNELS channels,
   all of IN's or only ONLY_CHANNEL (from 0; -1 for all), at IN's rate, carrying IN's text
   tags and, when every channel is written, its channel map; a FLAC output of a FLAC input
   carries its channel mask comment (only ONLY_CHANNEL's position). Returns 0, or nonzero
   with one line in ERR. */
int sound_output_open(sound_output *out, int fd, int format, const sound_input *in, int channels,
                      int only_channel, char *err, size_t errlen);
/* Finishes the output: libsndfile closes it (FD stays open) and its header is patched to say
   the input's rate, depth and layout (a FLAC's channel mask comment added). Returns 0, or nonzero
   with one line in ERR when any write failed. */
int sound_output_close(sound_output *out, char *err, size_t errlen);

/* Whether an output in FORMAT of CHANNELS channels and FRAMES frames fits its container (WAV,
   AIFF and AU sizes are 32-bit; a 24-bit PAF holds blocks of 10 frames); 0 with the reason in
   WHY when it does not. */
int sound_output_fits(int format, int channels, int64_t frames, char *why, size_t whylen);

/* After sound_output_close: the output's header, read back, must say FRAMES frames of its
   channels, and an output that libsndfile encoded must decode to exactly the samples it was
   given. Returns 0, or nonzero with one line in ERR: 2 when it could not be read back for
   want of descriptors, or reads back wrong on a file system with no room left (a fault of the
   run, not of the format). */
int sound_output_verify(const sound_output *out, int64_t frames, char *err, size_t errlen);

/* Whether the file system of FD has next to no room left, less than 1 MiB (for the superuser,
   counting its reserve; a file system of no blocks at all, tmpfs without a limit, has room):
   an output that failed there failed for want of it, whatever libsndfile's words (its FLAC
   encoder can lose a write and say nothing, or blame its decoder), though other outputs'
   failed writes may have given a few blocks back by then. */
int sound_output_no_room(int fd);

/* Results of sound_copy_delayed. */
enum { COPY_OK = 0, COPY_DIFFERS = 1, COPY_FAILED = 2 };

/* Writes OUT as SHIFT frames of silence followed by every frame of IN, read again from its
   start in blocks: all channels, or only ONLY_CHANNEL (from 0; -1 for all). Channel
   CHECK_CHANNEL of what is written must equal, as floats, EXPECTED (the module's target:
   SHIFT zeros, then in->frames samples). Returns COPY_OK; COPY_DIFFERS when it does not (or
   the input no longer has the frames it had); COPY_FAILED on a read or write error, with one
   line in ERR. The input's bytes as they are go by the kernel where they lie in the file as
   one run, a long run shared by up to THREADS threads. */
int sound_copy_delayed(sound_input *in, sound_output *out, int64_t shift, int only_channel,
                       int check_channel, const float *expected, int threads, char *err,
                       size_t errlen);
