// FLAC inputs through the reference FLAC library: metadata, decoding in frames with every
// error and gap reported, and the MD5 verdict at the end of each pass.
#include "flac_input.h"

#ifdef CRESTSYNC_HAVE_SNDFILE

#include <FLAC/stream_decoder.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

struct flac_input {
    FLAC__StreamDecoder *decoder;
    int fd;
    uint64_t offset; /* of the next byte the decoder reads */
    flac_facts facts;
    int32_t *pending; /* decoded frames not yet handed out, interleaved */
    int64_t pending_frames, pending_at, pending_room;
    int64_t decoded; /* frames decoded in this pass */
    int error;       /* a FLAC__StreamDecoderErrorStatus + 1, or 0 */
    int64_t error_at;
    int64_t max_block;        /* the most frames a FLAC frame of the stream holds */
    int64_t gap_from, gap_to; /* frames missing in the stream, when gap_to > gap_from */
    uint64_t last_at;         /* the decoder's place in the file at the last frame given */
    int64_t last_block;       /* and that frame's length */
    int ended;
};

static FLAC__StreamDecoderReadStatus on_read(const FLAC__StreamDecoder *, FLAC__byte buffer[],
                                             size_t *bytes, void *data) {
    flac_input *f = (flac_input *)data;
    ssize_t got;
    do
        got = pread(f->fd, buffer, *bytes, (off_t)f->offset);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
    *bytes = (size_t)got;
    f->offset += (uint64_t)got;
    return got == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                    : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

static FLAC__StreamDecoderSeekStatus on_seek(const FLAC__StreamDecoder *, FLAC__uint64 to,
                                             void *data) {
    ((flac_input *)data)->offset = to;
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

static FLAC__StreamDecoderTellStatus on_tell(const FLAC__StreamDecoder *, FLAC__uint64 *at,
                                             void *data) {
    *at = ((flac_input *)data)->offset;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

static FLAC__StreamDecoderLengthStatus on_length(const FLAC__StreamDecoder *, FLAC__uint64 *length,
                                                 void *data) {
    struct stat st;
    if (fstat(((flac_input *)data)->fd, &st) != 0)
        return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    *length = (FLAC__uint64)st.st_size;
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

static FLAC__bool on_eof(const FLAC__StreamDecoder *, void *data) {
    flac_input *f = (flac_input *)data;
    struct stat st;
    return fstat(f->fd, &st) != 0 || f->offset >= (uint64_t)st.st_size;
}

static FLAC__StreamDecoderWriteStatus on_write(const FLAC__StreamDecoder *decoder,
                                               const FLAC__Frame *frame,
                                               const FLAC__int32 *const buffer[], void *data) {
    flac_input *f = (flac_input *)data;
    const int channels = f->facts.channels;
    const int64_t n = frame->header.blocksize;
    if ((int)frame->header.channels != channels ||
        (int)frame->header.bits_per_sample != f->facts.bits) {
        f->error = FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM + 1;
        f->error_at = f->decoded;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    /* Frames are numbered by their first sample: one that does not follow on is a gap. */
    const int64_t first = (int64_t)frame->header.number.sample_number;
    if (first != f->decoded && f->gap_to <= f->gap_from) {
        f->gap_from = f->decoded;
        f->gap_to = first;
    }
    /* For a frame missing from the numbering the library makes up one of silence, given just
       before the frame after the gap with no byte read between them: a frame given at the
       place of the last one follows a made-up frame. */
    FLAC__uint64 at = 0;
    if (FLAC__stream_decoder_get_decode_position(decoder, &at) && f->decoded > 0 &&
        at == f->last_at && f->gap_to <= f->gap_from) {
        f->gap_from = f->decoded - f->last_block;
        f->gap_to = f->decoded;
    }
    f->last_at = at;
    f->last_block = n;
    if (f->pending_at > 0 && f->pending_at == f->pending_frames)
        f->pending_at = f->pending_frames = 0;
    if (f->pending_frames + n > f->pending_room) {
        const int64_t room = f->pending_frames + n;
        int32_t *bigger = (int32_t *)realloc(f->pending, (size_t)(room * channels) * 4);
        if (!bigger)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        f->pending = bigger;
        f->pending_room = room;
    }
    const int shift = 32 - f->facts.bits;
    int32_t *to = f->pending + f->pending_frames * channels;
    for (int64_t k = 0; k < n; k++)
        for (int c = 0; c < channels; c++)
            to[k * channels + c] = (int32_t)((uint32_t)buffer[c][k] << shift);
    f->pending_frames += n;
    f->decoded += n;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

static void on_metadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *m, void *data) {
    flac_input *f = (flac_input *)data;
    if (m->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
        static const char NAME[] = "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=";
        const size_t n = sizeof NAME - 1;
        /* The first entry, as the reference decoder takes it (metaflac --set-tag appends). */
        for (FLAC__uint32 i = 0; i < m->data.vorbis_comment.num_comments && !f->facts.mask_entry[0];
             i++) {
            const FLAC__StreamMetadata_VorbisComment_Entry *e = &m->data.vorbis_comment.comments[i];
            if (e->length > n && e->length < sizeof f->facts.mask_entry &&
                strncasecmp((const char *)e->entry, NAME, n) == 0 &&
                !memchr(e->entry, '\0', e->length)) {
                memcpy(f->facts.mask_entry, e->entry, e->length);
                f->facts.mask_entry[e->length] = '\0';
            }
        }
        return;
    }
    if (m->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    f->facts.channels = (int)m->data.stream_info.channels;
    f->facts.rate = (int)m->data.stream_info.sample_rate;
    f->facts.bits = (int)m->data.stream_info.bits_per_sample;
    f->facts.total_frames = (int64_t)m->data.stream_info.total_samples;
    f->max_block = (int64_t)m->data.stream_info.max_blocksize;
}

static void on_error(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus status,
                     void *data) {
    flac_input *f = (flac_input *)data;
    /* Bytes after the last frame (an ID3v1 tag, an APE tag with a picture, padding) are no
       frame: past every frame that STREAMINFO gives, losing the sync, or a frame header that
       those bytes only seem to start, is the end of the stream, not damage. */
    if (f->facts.total_frames > 0 && f->decoded >= f->facts.total_frames)
        return;
    if (!f->error) {
        f->error = (int)status + 1;
        f->error_at = f->decoded;
    }
}

static const char *error_text(int status) {
    switch (status) {
    case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
        return "the decoder lost its place";
    case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER:
        return "a frame header is damaged";
    case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
        return "a frame's checksum does not match its data";
    case FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM:
        return "a frame cannot be decoded";
    default:
        return "its metadata is damaged";
    }
}

/* Begins a pass: a decoder at the file's start, through its metadata. */
static int begin(flac_input *f, char *err, size_t errlen) {
    f->offset = 0;
    f->pending_frames = f->pending_at = 0;
    f->decoded = 0;
    f->error = 0;
    f->gap_from = f->gap_to = 0;
    f->last_at = 0;
    f->last_block = 0;
    f->ended = 0;
    memset(f->facts.mask_entry, 0, sizeof f->facts.mask_entry);
    FLAC__stream_decoder_set_md5_checking(f->decoder, true);
    FLAC__stream_decoder_set_metadata_respond(f->decoder, FLAC__METADATA_TYPE_VORBIS_COMMENT);
    if (FLAC__stream_decoder_init_stream(f->decoder, on_read, on_seek, on_tell, on_length, on_eof,
                                         on_write, on_metadata, on_error,
                                         f) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        snprintf(err, errlen, "the FLAC decoder cannot start");
        return 1;
    }
    if (!FLAC__stream_decoder_process_until_end_of_metadata(f->decoder) || f->error ||
        f->facts.channels < 1 || f->facts.bits < 4) {
        snprintf(err, errlen, "its FLAC metadata cannot be read%s%s", f->error ? ": " : "",
                 f->error ? error_text(f->error - 1) : "");
        return 1;
    }
    return 0;
}

flac_input *flac_input_open(int fd, flac_facts *facts, char *err, size_t errlen) {
    flac_input *f = (flac_input *)calloc(1, sizeof *f);
    if (!f || !(f->decoder = FLAC__stream_decoder_new())) {
        snprintf(err, errlen, "out of memory");
        free(f);
        return nullptr;
    }
    f->fd = fd;
    if (begin(f, err, errlen) != 0) {
        flac_input_close(f);
        return nullptr;
    }
    *facts = f->facts;
    return f;
}

int flac_input_restart(flac_input *f, char *err, size_t errlen) {
    const flac_facts was = f->facts;
    FLAC__stream_decoder_finish(f->decoder);
    if (begin(f, err, errlen) != 0)
        return 1;
    if (memcmp(&was, &f->facts, sizeof was) != 0) {
        snprintf(err, errlen, "its FLAC metadata changed");
        return 1;
    }
    return 0;
}

/* Where a tag (ID3v1, APE by its footer, Lyrics3 v2) that ends at END in B begins, or -1. */
static int64_t tag_before(const uint8_t *b, int64_t end) {
    if (end >= 128 && memcmp(b + end - 128, "TAG", 3) == 0)
        return end - 128;
    if (end >= 32 && memcmp(b + end - 32, "APETAGEX", 8) == 0) {
        const uint8_t *foot = b + end - 32;
        const int64_t size =
            (int64_t)foot[12] | foot[13] << 8 | foot[14] << 16 | (int64_t)foot[15] << 24;
        const int64_t all = size + ((foot[23] & 0x80) ? 32 : 0);
        /* A footer may say it has a header that is not there. */
        return size < 32 ? -1 : all <= end ? end - all : size <= end ? end - size : -1;
    }
    if (end >= 26 && memcmp(b + end - 9, "LYRICS200", 9) == 0) {
        /* Its block begins at the last LYRICSBEGIN before its size and end mark. */
        for (int64_t p = end - 26; p >= 0; p--)
            if (memcmp(b + p, "LYRICSBEGIN", 11) == 0)
                return p;
    }
    return -1;
}

/* Whether the bytes after the last frame given, to the file's end, are tags and zeros: ID3v1
   (and Lyrics3 before it), APE (with or without its header) and ID3v2, in any order, with
   zeros between them: what may follow a stream that does not know its length. Other bytes
   could as well be the rest of a damaged last frame, which such a stream has no MD5 to tell. */
static int tail_is_tag(const flac_input *f) {
    enum { MOST_READ = 1 << 20 };
    struct stat st;
    if (fstat(f->fd, &st) != 0)
        return 0;
    const int64_t at = (int64_t)f->last_at;
    int64_t n = (int64_t)st.st_size - at;
    if (n <= 0)
        return 1;
    if (n > MOST_READ)
        n = MOST_READ; /* a tag of more (a picture) is judged by how it begins */
    uint8_t *b = (uint8_t *)malloc((size_t)n);
    if (!b || pread(f->fd, b, (size_t)n, (off_t)at) != (ssize_t)n) {
        free(b);
        return 0;
    }
    const int64_t whole = (int64_t)st.st_size - at;
    int64_t end = whole == n ? n : 0; /* tags are taken off the end when it was read */
    for (int more = 1; more && end > 0;) {
        /* A tag ending at END or inside the zeros before it (a tag's own last bytes may be
           zeros); else the zeros alone. */
        int64_t zeros = end;
        while (zeros > 0 && b[zeros - 1] == 0)
            zeros--;
        int64_t cut = -1;
        for (int64_t e = end; cut < 0 && e >= zeros; e--)
            cut = tag_before(b, e);
        more = cut >= 0 || zeros < end;
        end = cut >= 0 ? cut : zeros;
    }
    /* What is left: nothing, zeros, or a tag with its header first (ID3v2, APE). */
    int ok = end == 0 || memcmp(b, "ID3", n < 3 ? (size_t)n : 3) == 0 ||
             (n >= 8 && memcmp(b, "APETAGEX", 8) == 0);
    for (int64_t i = 0; !ok && i < end && b[i] == 0; i++)
        ok = i == end - 1;
    free(b);
    return ok;
}

/* The first fault of the pass, as one line; 0 when there is none. A decoder error is a fault
   once a frame has been decoded after it (AT_END: or the stream ended with no more missing
   than the frame it was in could hold); an error after which the stream ends with more
   frames missing is where the file was cut short. A stream that does not know its length
   ends where its frames end: a lost sync after which the stream ends with no frame is bytes
   after the last frame (an ID3v1 tag), no damage (a last frame lost with it fails the MD5). */
static int fault(const flac_input *f, int at_end, char *err, size_t errlen) {
    const int64_t missing = f->facts.total_frames - f->decoded;
    const int ended_there = at_end && f->decoded == f->error_at;
    const int cut = ended_there && f->facts.total_frames > 0 && missing > f->max_block;
    const int trailing = ended_there && f->facts.total_frames == 0 &&
                         f->error == FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC + 1 &&
                         tail_is_tag(f);
    if (f->error && (f->decoded > f->error_at || (at_end && !cut && !trailing))) {
        snprintf(err, errlen, "its FLAC data is damaged at frame %lld (%s)", (long long)f->error_at,
                 error_text(f->error - 1));
        return 1;
    }
    if (f->gap_to > f->gap_from) {
        snprintf(err, errlen,
                 "its FLAC data is damaged at frame %lld (frames %lld to %lld are missing)",
                 (long long)f->gap_from, (long long)f->gap_from, (long long)f->gap_to - 1);
        return 1;
    }
    if (f->gap_to < f->gap_from) {
        snprintf(err, errlen, "its FLAC data is damaged at frame %lld (a frame is out of order)",
                 (long long)f->gap_from);
        return 1;
    }
    return 0;
}

int64_t flac_input_read(flac_input *f, int32_t *words, int64_t frames, char *err, size_t errlen) {
    while (f->pending_frames - f->pending_at < frames && !f->ended) {
        const int64_t before = f->decoded;
        if (!FLAC__stream_decoder_process_single(f->decoder) && !f->error) {
            snprintf(err, errlen, "the FLAC decoder failed at frame %lld", (long long)f->decoded);
            return -1;
        }
        if (fault(f, 0, err, errlen))
            return -1;
        if (f->decoded == before &&
            FLAC__stream_decoder_get_state(f->decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
            f->ended = 1;
    }
    int64_t n = f->pending_frames - f->pending_at;
    n = n < frames ? n : frames;
    const int channels = f->facts.channels;
    if (n > 0)
        memcpy(words, f->pending + f->pending_at * channels, (size_t)(n * channels) * 4);
    f->pending_at += n;
    return n;
}

int flac_input_end(flac_input *f, int *short_stream, char *err, size_t errlen) {
    *short_stream = f->facts.total_frames > 0 && f->decoded < f->facts.total_frames;
    /* The MD5 covers the whole stream: a stream that ends early cannot be checked by it. */
    const int md5_ok = FLAC__stream_decoder_finish(f->decoder) || *short_stream;
    if (fault(f, 1, err, errlen))
        return 1;
    if (!md5_ok) {
        snprintf(err, errlen, "its decoded samples do not match the MD5 checksum stored in it");
        return 1;
    }
    return 0;
}

void flac_input_close(flac_input *f) {
    if (!f)
        return;
    if (f->decoder)
        FLAC__stream_decoder_delete(f->decoder);
    free(f->pending);
    free(f);
}

#endif
