// FLAC inputs decoded by the reference FLAC library, which reports every decoder error and
// checks the MD5 of the samples that the file stores: a damaged file is refused, never read
// as silence. Each pass decodes the file from its first byte (read with pread, so no file
// offset is shared or sought).
#pragma once

#include <stddef.h>
#include <stdint.h>

struct flac_input;

/* What STREAMINFO says. */
struct flac_facts {
    int channels;
    int rate;
    int bits;             /* significant bits of a sample, 4 to 32 */
    int64_t total_frames; /* 0 when the encoder did not know */
    /* Its Vorbis comment's WAVEFORMATEXTENSIBLE_CHANNEL_MASK entry as stored (the reference
       encoder's mark of a layout other than FLAC's default), or "" (also for a longer one). */
    char mask_entry[64];
};

/* Starts reading the FLAC file open on FD (which stays open) and reads its metadata. Returns
   null with one line in ERR when it is no FLAC stream the library can decode. */
flac_input *flac_input_open(int fd, flac_facts *facts, char *err, size_t errlen);

/* Starts a new pass from the file's start. Returns 0, or nonzero with one line in ERR. */
int flac_input_restart(flac_input *f, char *err, size_t errlen);

/* The next FRAMES frames at most, interleaved, each sample left-justified in 32 bits. Returns
   the frames given, 0 at the end of the stream, or -1 with one line in ERR: a decoder error
   or a missing frame, named by the first frame of samples it touches. */
int64_t flac_input_read(flac_input *f, int32_t *words, int64_t frames, char *err, size_t errlen);

/* After a pass has read to its end: whether the samples match the stored MD5 (when the whole
   stream was there). Returns 0, or nonzero with one line in ERR. Sets *SHORT when the stream
   ends before the frames STREAMINFO gives. */
int flac_input_end(flac_input *f, int *short_stream, char *err, size_t errlen);

void flac_input_close(flac_input *f);
