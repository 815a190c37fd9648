// The reader of sound files, for `align` and the script's `load` and `loadstore`: a regular
// file opened once and read in bounded blocks, each pass from its start. Samples travel
// unchanged: integer codings as left-justified 32-bit words, floats as floats, doubles as
// doubles; uncompressed PCM, float and u-law data as the file's own bytes where their decoding
// is shown to agree with libsndfile's; FLAC through the reference FLAC library.
#pragma once

#include "container_header.h"

#include <sndfile.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

struct flac_input;

/* How a file's samples travel through the tool. */
enum { SAMPLES_INT = 1, SAMPLES_FLOAT = 2, SAMPLES_DOUBLE = 3 };
/* Bytes of a block of samples (at least 64 frames): memory for the channels that are not
   kept stays at a few blocks, whatever the length. */
static const int64_t SOUND_BLOCK_BYTES = 128 << 10;

/* What libsndfile is given to read in place of an input's descriptor: its file's bytes
   through a descriptor of its own, but for the 8 bytes at SIZE_AT, which read as SIZE (a CAF
   data chunk's size as the bytes the file holds), and for the SPLIT_BYTES at SPLIT_AT, which
   hold SPLIT_CHANNELS channels one after the other (an 8SVX BODY) and read as interleaved
   frames of SPLIT_WIDTH-byte samples. The file itself is never written. */
struct sound_view {
    int fd;
    int64_t size_at;
    uint8_t size[8];
    int64_t split_at, split_bytes;
    int split_channels, split_width;
};

struct sound_input {
    SNDFILE *sf;        /* libsndfile's view: the header, tags and maps; the samples but for FLAC */
    sound_view *view;   /* where libsndfile reads the file through a view, or null */
    int cut_short;      /* the view holds fewer bytes than the header gives */
    char flac_mask[64]; /* a FLAC's WAVEFORMATEXTENSIBLE_CHANNEL_MASK comment, or "" */
    SF_INFO info;
    container_facts header; /* what the header says exactly */
    flac_input *flac;       /* FLAC inputs: the samples */
    int kind;               /* SAMPLES_* */
    int64_t block_frames;   /* frames a block holds */
    int bits;               /* significant bits of an integer coding (4 to 32); 0 for floats */
    int64_t frames;         /* frames read by the last whole pass */
    int truncated;          /* that pass read fewer frames than the header says */
    int raw_width;          /* bytes of a sample when the file's bytes are read as they are, or 0 */
    int raw_big;            /* those bytes are most significant first */
    int raw_unsigned;       /* and unsigned (8-bit WAV) */
    int raw_ulaw;           /* and u-law codes */
    struct stat file;       /* the file opened, for identity checks */
    int watch;              /* the file, open for the whole run: every pass reads it again */
    int64_t sf_frames;      /* the frames libsndfile counts */
    int64_t cap;            /* the frames a pass reads where libsndfile counts more, or -1 */
    int64_t left;           /* of those, still to be read in this pass */
};

/* sf_open_fd, taking turns with every other opening of the process (libsndfile keeps a failed
   opening's error in one place); on failure libsndfile's reason goes to WHY (when not null). */
SNDFILE *sound_sf_open(int fd, int mode, SF_INFO *info, int close_desc, char *why, size_t whylen);

/* Opens PATH for reading. Only a regular file is read: a FIFO, device or folder is refused
   without being read from; so is a header that gives more than 2^31 - 1 frames. Returns 0, or
   nonzero with one line (naming PATH) in ERR. */
int sound_input_open(sound_input *in, const char *path, int flags, char *err, size_t errlen);
/* The same on the open file FD (which stays the caller's), named NAME in messages. FLAGS:
   SOUND_OPEN_DECODED reads the samples decoded, never as raw bytes; SOUND_OPEN_RAW_LATER
   leaves the choice of raw bytes (which may read the file up to its first sounding samples)
   to sound_input_choose_raw. Returns 2 (with ERR) when
   the process has no descriptor left for the handles. */
enum { SOUND_OPEN_DECODED = 1, SOUND_OPEN_RAW_LATER = 2 };
int sound_input_open_fd(sound_input *in, int fd, const char *name, int flags, char *err,
                        size_t errlen);
void sound_input_choose_raw(sound_input *in);
void sound_input_close(sound_input *in);
/* Whether the input is as it was when opened: 1 with its size and times unchanged; 0 when its
   size or modification time changed; SOUND_INODE_CHANGED when only its change time did (it
   was renamed, linked, given other permissions, attributes or times). */
enum { SOUND_INODE_CHANGED = 2 };
int sound_input_unchanged(const sound_input *in);

/* Results of a pass's steps. */
enum { PASS_OK = 0, PASS_FAILED = 1, PASS_CHANGED = 2 };
/* Starts a pass from the file's start. PASS_OK; PASS_CHANGED when the file no longer has the
   header it had; PASS_FAILED with one line in ERR. */
int sound_input_restart(sound_input *in, char *err, size_t errlen);
/* The bytes of a block of IN as read_block gives it. */
size_t sound_block_bytes(const sound_input *in);
/* The next block of the pass into BLOCK (sound_block_bytes): the frames read, 0 at the end,
   -1 with one line in ERR. Raw bytes when in->raw_width. */
int64_t sound_read_block(sound_input *in, void *block, char *err, size_t errlen);
/* Ends a pass that read FRAMES frames to its end: sets in->frames and in->truncated. Returns
   0, or nonzero with one line in ERR (a decoder error libsndfile reported, a FLAC whose
   samples do not match its MD5). */
int sound_input_end(sound_input *in, int64_t frames, char *err, size_t errlen);

/* The layouts a channel is kept in: packed little-endian integers of 2, 3 or 4 bytes (the
   host's int16, int24 and int32 codes) or 32-bit floats. */
enum { KEEP_FLOAT32 = 0, KEEP_INT16 = 2, KEEP_INT24 = 3, KEEP_INT32 = 4 };
/* The layout that holds IN's samples exactly (floats for float, double and lossy codings). */
int sound_keep_format(const sound_input *in);
static inline size_t sound_keep_width(int keep) {
    return keep == KEEP_FLOAT32 ? 4 : (size_t)keep;
}

/* Reads IN from its start and keeps CHANNEL (from 0; -1: every channel, interleaved) whole
   in the layout KEEP (a KEEP_* that holds IN's samples, or KEEP_FLOAT32 for floats as the
   module reads them): in ROOM (ROOM_SIZE bytes; may be null) while they fit, else all of them
   in *KEPT (*SIZE bytes), grown as needed (the caller frees it and may pass it again for the
   next file). ADMIT (when not null) is asked, with ADMIT_CTX, before the pass holds FRAMES
   frames; nonzero stops the pass. Sets in->frames and in->truncated. Returns 0,
   SOUND_READ_REFUSED when ADMIT stopped it (ERR untouched: the caller tells why), or another
   nonzero with one line in ERR. */
enum { SOUND_READ_REFUSED = 2 };
int sound_read_kept(sound_input *in, int channel, int keep, void *room, size_t room_size,
                    void **kept, size_t *size, int (*admit)(int64_t frames, void *ctx),
                    void *admit_ctx, char *err, size_t errlen);

/* A raw word (left-justified integer sample) as the module reads it: a float in -1..1. */
static inline float sound_raw_to_float(int32_t raw) {
    return (float)((double)raw * 0x1p-31);
}

/* Element AT of a block of IN as a raw word (integer codings), as a double (float and double
   codings), and as the module reads it: a float, stored at TO. A float coding's samples are
   moved as bits, never through a double or a register that could quiet a signalling NaN. */
int32_t sound_word_at(const sound_input *in, const void *block, size_t at);
double sound_double_at(const sound_input *in, const void *block, size_t at);
void sound_float_to(const sound_input *in, const void *block, size_t at, float *to);
/* Channel CHANNEL of FRAMES frames of BLOCK as floats the module reads. WORDS is scratch room
   for FRAMES raw words. */
void sound_channel_floats(const sound_input *in, const void *block, int64_t frames, int channel,
                          float *floats, int32_t *words);

/* The lossless codings libsndfile hands over and takes back unchanged, and how they travel;
   null for the others (lossy ones, A-law). */
struct sound_coding {
    int subformat;
    int kind;
    int bits;
};
const sound_coding *sound_lossless_coding(int format);
static inline size_t sound_sample_size(int kind) {
    return kind == SAMPLES_DOUBLE ? 8 : 4;
}
/* libsndfile's name of a container or a coding. */
const char *sound_format_name(int format);
/* Bytes of a sample of FORMAT when its data are the file's bytes as they are (uncompressed
   PCM, float and u-law in WAV, WAVEX, AIFF, AU, CAF, W64, RF64), or 0. */
int sound_raw_width_of(int format);
