// What a sound file's header says exactly, where libsndfile rounds or assumes: the rate as the
// container stores it (AIFF's 80-bit and CAF's 64-bit floats hold fractions), the declared bit
// depth (12 or 20 bits in a wider sample), and the channel layout of a WAVEX file (its mask and
// sub-format, B-format among them). An output written by libsndfile is patched to say the same.
// Where libsndfile refuses a header for a reason it does not name, the reason is said.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum {
    HEADER_OTHER = 0,
    HEADER_RIFF = 1,
    HEADER_W64 = 2,
    HEADER_AIFF = 3,
    HEADER_CAF = 4,
    HEADER_8SVX = 5
};
/* A declared depth not known (or, asked of container_patch, the output's own kept): a header
   may declare 0 bits, which is kept as it is. */
enum { BITS_UNKNOWN = -1 };

struct container_facts {
    int kind;               /* HEADER_*; HEADER_OTHER: nothing read (the facts are libsndfile's) */
    int64_t start;          /* where the container starts: past any ID3v2 tags in front */
    int big_endian;         /* RIFF: a RIFX file, whose fields are big-endian */
    long double rate;       /* as stored */
    uint8_t rate_bytes[10]; /* AIFF: the 80-bit float; CAF: the 64-bit one (8 bytes) */
    int declared_bits;      /* WAV: bits per sample (valid bits of WAVEX); AIFF: sample size;
                               BITS_UNKNOWN */
    int extensible;         /* WAV: WAVE_FORMAT_EXTENSIBLE */
    uint32_t channel_mask;
    uint8_t sub_format[16];
    int64_t fields_at; /* the offset of the fmt chunk's, COMM's or desc's data */
    char aifc_code[4]; /* AIFC: COMM's compression type ('sowt', 'NONE', ...); else zeros */
    /* For container_patch of an AIFF file: the frames written and the bytes of a frame (0:
       leave the counts as they are). */
    int64_t frames;
    int frame_bytes;
    /* The frames the header says the file holds, where libsndfile takes fewer without a word
       (AIFF's COMM, W64's data chunk, RF64's ds64); -1 where it is not read here. */
    int64_t header_frames;
    uint32_t format_code, block_align; /* WAV and W64: the fmt chunk's */
    int64_t data_bytes;                /* W64, RF64, 8SVX's BODY: the data's size; -1 unknown */
    /* What follows the data's size is not samples, though libsndfile would read it as such:
       a W64 or 8SVX chunk, pad or tag after the data. */
    int data_bounded;
    int64_t data_at;    /* CAF, 8SVX: where the data's bytes start; 0 unknown */
    int64_t tag_at;     /* where an ID3v1 tag that ends the file starts; 0 none */
    int length_unknown; /* WAV, AIFF, AU: a data size of 0xffffffff, 0 or past the end */
    /* 8SVX: the channels its CHAN chunk gives (2 for stereo, else 1), which the BODY holds
       one after the other, and the bytes of a sample (16SV: 2). */
    int body_channels, body_width;
};

/* Reads the facts of the file open on FD. Returns 0 (FACTS->kind HEADER_OTHER for containers
   that are not read here), or nonzero when a header of a known kind is too short. */
int container_read(int fd, container_facts *facts);

/* Writes WANT's rate, depth and layout into the header of the file open on FD, which has the
   same kind of header (what libsndfile wrote). A declared depth of BITS_UNKNOWN and an all-zero
   sub-format leave the output's own; the format code in a sub-format always stays the
   output's. An AIFC output of the input's coding gets the input's compression type, which
   names the same coding (libsndfile's own codes for little-endian samples of 3 and 4 bytes
   are known to few readers). An AIFF file of WANT->frames frames gets the counts of an odd
   number of bytes, which libsndfile gives as one more (its pad byte as a sample). Returns 0; the
   errno of a write that failed (a file-size limit, a full disk); or -1 when the file's header is
   not one it can patch. */
int container_patch(int fd, const container_facts *want);

/* For the file open on FD, which libsndfile could not open: 1 with the reason in WHY where this
   reader knows it (an AIFF text too long for libsndfile 1.2, which names no reason), else 0
   with WHY as it was. */
int container_refused(int fd, char *why, size_t size);

/* For the CAF file open on FD, whose data chunk runs past the file's end (a size of -1, "up to
   the end of the file", as an unfinished recording leaves it, or of more bytes than the file
   holds, a file cut short): 1, with where the chunk's 8-byte size lies in *SIZE_AT and the bytes
   the chunk holds in *HELD; -1 for a size of -1; 0 for any other file. libsndfile 1.2 calls such
   a file malformed (or, for a size short of the file's length, reads 8 bytes less than it
   holds). */
int container_caf_past_end(int fd, int64_t *size_at, uint64_t *held);

/* Whether two rates as stored are the same. */
int container_same_rate(const container_facts *a, const container_facts *b);

/* The shortest decimal text that reads back as RATE: as a double where it is one, unless
   EXACT, which tells it from a long double a few bits away. */
void container_rate_text(long double rate, int exact, char *text, size_t size);
