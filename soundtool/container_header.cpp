// Sound-file headers read and patched by hand, for the fields libsndfile does not keep: WAV,
// WAVEX and RF64 (RIFF chunks), W64 (GUID chunks), AIFF and AIFC (IFF chunks), CAF; and the
// data's length where libsndfile reads to the file's end (8SVX, VOC, NIST, AVR, an ID3v1 tag
// after any).
#include "container_header.h"

#ifdef CRESTSYNC_HAVE_SNDFILE

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const uint8_t W64_RIFF[16] = {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11,
                                     0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
static const uint8_t W64_FMT[16] = {0x66, 0x6D, 0x74, 0x20, 0xF3, 0xAC, 0xD3, 0x11,
                                    0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
static const uint8_t W64_DATA[16] = {0x64, 0x61, 0x74, 0x61, 0xF3, 0xAC, 0xD3, 0x11,
                                     0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
static const uint8_t ZERO_GUID[16] = {0};
/* Chunks looked at before the one with the fields: any number of bytes (a big LIST, bext or
   JUNK chunk first), and of chunks up to a bound past what any writer leaves (libsndfile reads
   past thousands). */
enum { HEADER_CHUNKS = 1 << 20 };

static int read_at(int fd, int64_t at, void *to, size_t n) {
    ssize_t got;
    do
        got = pread(fd, to, n, (off_t)at);
    while (got < 0 && errno == EINTR);
    return got == (ssize_t)n ? 0 : -1;
}

/* Returns 0, or the errno of the write that failed: a short write is followed by another,
   which says why (a file-size limit, a full disk). */
static int write_at(int fd, int64_t at, const void *from, size_t n) {
    const uint8_t *p = (const uint8_t *)from;
    while (n > 0) {
        const ssize_t put = pwrite(fd, p, n, (off_t)at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        p += put;
        at += put;
        n -= (size_t)put;
    }
    return 0;
}

static uint32_t le16(const uint8_t *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}
static uint32_t le32(const uint8_t *p) {
    return le16(p) | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static uint64_t le64(const uint8_t *p) {
    return le32(p) | (uint64_t)le32(p + 4) << 32;
}
static uint32_t be16(const uint8_t *p) {
    return (uint32_t)p[0] << 8 | p[1];
}
static uint32_t be32(const uint8_t *p) {
    return be16(p) << 16 | be16(p + 2);
}
static uint64_t be64(const uint8_t *p) {
    return (uint64_t)be32(p) << 32 | be32(p + 4);
}
static void put_le16(uint8_t *p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
static void put_le32(uint8_t *p, uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}
static void put_be16(uint8_t *p, uint32_t v) {
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}
static void put_be32(uint8_t *p, uint32_t v) {
    put_be16(p, v >> 16);
    put_be16(p + 2, v);
}
/* The fields of a RIFF file in its byte order: a RIFX file's are big-endian. */
static uint32_t get16(const uint8_t *p, int big) {
    return big ? be16(p) : le16(p);
}
static uint32_t get32(const uint8_t *p, int big) {
    return big ? be32(p) : le32(p);
}
static void put16(uint8_t *p, uint32_t v, int big) {
    if (big)
        put_be16(p, v);
    else
        put_le16(p, v);
}
static void put32(uint8_t *p, uint32_t v, int big) {
    if (big)
        put_be32(p, v);
    else
        put_le32(p, v);
}

/* AIFF's 80-bit float: sign and exponent, then a 64-bit mantissa with its integer bit. */
static long double extended_value(const uint8_t *p) {
    const int exponent = (int)(be16(p) & 0x7FFF);
    const uint64_t mantissa = be64(p + 2);
    if (exponent == 0 && mantissa == 0)
        return 0.0L;
    /* The largest exponent: infinite, or no number where the fraction has bits. */
    if (exponent == 0x7FFF)
        return (mantissa << 1) != 0 ? NAN : (p[0] & 0x80) ? -INFINITY : INFINITY;
    const long double v = ldexpl((long double)mantissa, exponent - 16383 - 63);
    return (p[0] & 0x80) ? -v : v;
}

static long double double_value(const uint8_t *p) {
    const uint64_t bits = be64(p);
    double d;
    memcpy(&d, &bits, 8);
    return (long double)d;
}

/* A GUID between the byte order of its first three fields as a RIFX file stores them
   (big-endian) and as a RIFF file does: the one order's bytes become the other's. */
static void guid_swap_fields(uint8_t *g) {
    uint8_t t = g[0];
    g[0] = g[3];
    g[3] = t;
    t = g[1];
    g[1] = g[2];
    g[2] = t;
    t = g[4];
    g[4] = g[5];
    g[5] = t;
    t = g[6];
    g[6] = g[7];
    g[7] = t;
}

/* The fmt chunk's data at AT (SIZE bytes) into FACTS; the sub-format's GUID always in the
   RIFF order. */
static int read_fmt(int fd, int64_t at, uint64_t size, container_facts *facts) {
    uint8_t fmt[40] = {0};
    const int big = facts->big_endian;
    if (size < 16 || read_at(fd, at, fmt, size < 40 ? (size_t)size : 40) != 0)
        return 1;
    facts->fields_at = at;
    facts->format_code = get16(fmt, big);
    facts->block_align = get16(fmt + 12, big);
    facts->rate = (long double)get32(fmt + 4, big);
    facts->declared_bits = (int)get16(fmt + 14, big);
    facts->extensible = facts->format_code == 0xFFFE && size >= 40;
    if (facts->extensible) {
        facts->declared_bits = (int)get16(fmt + 18, big);
        facts->channel_mask = get32(fmt + 20, big);
        memcpy(facts->sub_format, fmt + 24, 16);
        if (big)
            guid_swap_fields(facts->sub_format);
    }
    return 0;
}

static int read_riff(int fd, const uint8_t *head, container_facts *facts) {
    facts->kind = HEADER_RIFF;
    facts->big_endian = memcmp(head, "RIFX", 4) == 0;
    int64_t at = facts->start + 12;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        uint8_t chunk[8];
        if (read_at(fd, at, chunk, 8) != 0)
            return 1;
        const uint64_t size = get32(chunk + 4, facts->big_endian);
        uint8_t ds64[16];
        if (memcmp(chunk, "ds64", 4) == 0 && size >= 16 && read_at(fd, at + 8, ds64, 16) == 0)
            facts->data_bytes = (int64_t)(le64(ds64 + 8) & INT64_MAX);
        if (memcmp(chunk, "fmt ", 4) == 0)
            return read_fmt(fd, at + 8, size, facts);
        if (memcmp(chunk, "data", 4) == 0)
            return 1;
        at += 8 + (int64_t)size + (int64_t)(size & 1);
    }
    return 1;
}

/* Whether the 128 bytes at AT are an ID3v1 tag that ends the file of SIZE bytes on FD: what a
   tag editor appends to any file. "TAG", then text fields (title, artist, album, year and
   comment: padded with zeros or spaces, no control characters), then a track number and a
   genre. Samples that begin with "TAG" hardly go on without a byte below 0x20. */
static int tag_ends_at(int fd, int64_t at, int64_t size) {
    uint8_t tag[128];
    if (at < 0 || size != at + 128 || read_at(fd, at, tag, 128) != 0 || memcmp(tag, "TAG", 3) != 0)
        return 0;
    for (int i = 3; i < 125; i++)
        if (tag[i] != 0 && tag[i] < 0x20)
            return 0;
    return 1;
}

/* The last 12 bytes of the GUIDs of W64's own chunks (fmt, data, fact, levl, junk, bext, ...). */
static const uint8_t W64_GUID_TAIL[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1,
                                          0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

/* The last 10 bytes of the GUIDs of W64's riff, list and wave chunks. */
static const uint8_t W64_RIFF_GUID_TAIL[10] = {0xCF, 0x11, 0xA5, 0xD6, 0x28,
                                               0xDB, 0x04, 0xC1, 0x00, 0x00};

/* Whether a W64 chunk (one of W64's own GUIDs, of any size: it may be cut short) starts at
   END, where a chunk ends, or at the 8-byte boundary after it, or whether that boundary is the
   file's end: what follows a data chunk is then a chunk or its pad, not more samples its size
   leaves out (samples could give any size, but hardly a GUID). */
static int chunk_follows(int fd, int64_t end) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 0;
    /* Or the pad to the 8-byte boundary alone (zeros), which ends the file; or an ID3v1 tag
       (its 128 bytes from "TAG") that ends it, right after the data or after their pad. */
    if (st.st_size > end && st.st_size == ((end + 7) & ~(int64_t)7)) {
        uint8_t pad[8] = {1};
        if (read_at(fd, end, pad, (size_t)(st.st_size - end)) != 0)
            return 0;
        int zeros = 1;
        for (int64_t i = 0; i < st.st_size - end; i++)
            zeros = zeros && pad[i] == 0;
        return zeros; /* a pad is zeros; samples the size leaves out need not be */
    }
    const int64_t ats[2] = {end, (end + 7) & ~(int64_t)7};
    for (int64_t at : ats) {
        if (tag_ends_at(fd, at, st.st_size))
            return 1;
        uint8_t guid[16];
        /* A GUID cut short, its name and part of W64's own tail all there is. */
        const int64_t left = st.st_size - at;
        if (left > 4 && left < 16 && read_at(fd, at, guid, (size_t)left) == 0 &&
            memcmp(guid + 4, W64_GUID_TAIL, (size_t)(left - 4)) == 0)
            return 1;
        if (at + 16 <= st.st_size && read_at(fd, at, guid, 16) == 0 &&
            (memcmp(guid + 4, W64_GUID_TAIL, 12) == 0 ||
             memcmp(guid + 6, W64_RIFF_GUID_TAIL, 10) == 0))
            return 1;
    }
    return 0;
}

static int read_w64(int fd, container_facts *facts) {
    facts->kind = HEADER_W64;
    int64_t at = facts->start + 40;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        uint8_t chunk[24];
        if (read_at(fd, at, chunk, 24) != 0)
            break;
        const uint64_t size = le64(chunk + 16);
        if (size < 24)
            break;
        if (memcmp(chunk, W64_FMT, 16) == 0 && read_fmt(fd, at + 24, size - 24, facts) != 0)
            return 1;
        if (memcmp(chunk, W64_DATA, 16) == 0) {
            facts->data_bytes = (int64_t)((size - 24) & INT64_MAX);
            facts->data_bounded = chunk_follows(fd, at + (int64_t)(size & INT64_MAX));
            break;
        }
        at += (int64_t)((size + 7) & ~(uint64_t)7);
    }
    return facts->fields_at == 0; /* the fmt chunk is what must be there */
}

/* Walks an AIFF file's chunks to the one named ID, reading HEAD (8 or 16) bytes of each into
   CHUNK. Returns 1 with its offset in *AT, 0 when it is not among them, -1 when a read fails. */
static int aiff_chunk(int fd, int64_t start, const char *id, uint8_t *chunk, size_t head,
                      int64_t *at) {
    *at = start + 12;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        if (read_at(fd, *at, chunk, head) != 0)
            return -1;
        if (memcmp(chunk, id, 4) == 0)
            return 1;
        const uint64_t size = be32(chunk + 4);
        *at += 8 + (int64_t)size + (int64_t)(size & 1);
    }
    return 0;
}

/* Reads the first N bytes of the data of the IFF chunk named ID in the file on FD (its chunks
   from START) into TO, the chunk's offset into *AT and its size into *SIZE. Returns 0, or 1 when
   there is no such chunk of N bytes or more. */
static int iff_fields(int fd, int64_t start, const char *id, uint8_t *to, size_t n, int64_t *at,
                      uint32_t *size) {
    uint8_t chunk[8];
    if (aiff_chunk(fd, start, id, chunk, sizeof chunk, at) != 1)
        return 1;
    *size = be32(chunk + 4);
    return *size < n || read_at(fd, *at + 8, to, n) != 0;
}

static int read_aiff(int fd, container_facts *facts) {
    facts->kind = HEADER_AIFF;
    int64_t at;
    uint32_t size;
    uint8_t comm[18];
    if (iff_fields(fd, facts->start, "COMM", comm, sizeof comm, &at, &size) != 0)
        return 1;
    facts->fields_at = at + 8;
    uint8_t form[4], code[4];
    if (size >= 22 && read_at(fd, facts->start + 8, form, 4) == 0 && memcmp(form, "AIFC", 4) == 0 &&
        read_at(fd, at + 8 + 18, code, 4) == 0)
        memcpy(facts->aifc_code, code, 4);
    facts->header_frames = be32(comm + 2);
    facts->declared_bits = (int)be16(comm + 6);
    memcpy(facts->rate_bytes, comm + 8, 10);
    facts->rate = extended_value(comm + 8);
    return 0;
}

static int read_caf(int fd, container_facts *facts) {
    facts->kind = HEADER_CAF;
    int64_t at = facts->start + 8;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        uint8_t chunk[12];
        if (read_at(fd, at, chunk, 12) != 0)
            break;
        const uint64_t size = be64(chunk + 4);
        if (memcmp(chunk, "desc", 4) == 0) {
            uint8_t desc[32];
            if (size < 32 || read_at(fd, at + 12, desc, 32) != 0)
                return 1;
            facts->fields_at = at + 12;
            memcpy(facts->rate_bytes, desc, 8);
            facts->rate = double_value(desc);
            facts->declared_bits = (int)be32(desc + 28);
        }
        /* The data chunk's bytes start after its 4-byte edit count. */
        if (memcmp(chunk, "data", 4) == 0) {
            facts->data_at = at + 12 + 4;
            break;
        }
        if (size > (uint64_t)INT64_MAX - (uint64_t)at)
            break;
        at += 12 + (int64_t)size;
    }
    return facts->fields_at == 0; /* the desc chunk is what must be there */
}

/* 8SVX and 16SV (IFF chunks): the BODY chunk's size and VHDR's rate. libsndfile reads from BODY
   to the file's end, so its pad byte, a chunk after it (cut short too) or a tag would be read
   as samples: none of what follows a BODY is. */
static int read_8svx(int fd, container_facts *facts) {
    facts->kind = HEADER_8SVX;
    int64_t at;
    uint32_t bytes;
    uint8_t vhdr[20];
    if (iff_fields(fd, facts->start, "VHDR", vhdr, sizeof vhdr, &at, &bytes) != 0)
        return 1;
    facts->rate = (long double)be16(vhdr + 12);
    uint8_t form[12], chan[4];
    facts->body_width =
        read_at(fd, facts->start, form, 12) == 0 && memcmp(form + 8, "16SV", 4) == 0 ? 2 : 1;
    /* CHAN: 2 the left channel, 4 the right, 6 both. */
    facts->body_channels =
        iff_fields(fd, facts->start, "CHAN", chan, 4, &at, &bytes) == 0 && be32(chan) == 6 ? 2 : 1;
    if (iff_fields(fd, facts->start, "BODY", vhdr, 0, &at, &bytes) == 0) {
        facts->data_at = at + 8;
        facts->data_bytes = bytes;
        facts->data_bounded = 1;
    }
    return 0;
}

/* A VOC file's A-law or u-law sound block (type 9), whose data libsndfile reads to the file's
   end, a terminator too (the zero byte that ends a VOC file, the loudest u-law code). Its own
   writer counts that byte in the block's size; others put it after the block. Where it ends
   the file (or comes before an ID3v1 tag that does), the data end before it. */
static void read_voc(int fd, container_facts *facts) {
    uint8_t field[2], block[12];
    struct stat st;
    if (fstat(fd, &st) != 0 || read_at(fd, facts->start + 20, field, 2) != 0)
        return;
    const int64_t at = facts->start + le16(field);
    /* The block's type, 24-bit size, rate (4), bits, channels and codec (2). */
    if (read_at(fd, at, block, 12) != 0 || block[0] != 9 ||
        (le16(block + 10) != 6 && le16(block + 10) != 7))
        return;
    const int64_t size = (int64_t)(le32(block) >> 8), end = at + 4 + size;
    uint8_t last = 1, next = 1;
    if (size <= 12 || read_at(fd, end - 1, &last, 1) != 0)
        return;
    read_at(fd, end, &next, 1);
    const int inside = last == 0 && (end == st.st_size || tag_ends_at(fd, end, st.st_size));
    const int after = next == 0 && (end + 1 == st.st_size || tag_ends_at(fd, end + 1, st.st_size));
    if (inside || after) {
        facts->data_at = at + 16;
        facts->data_bytes = size - 12 - inside;
        facts->data_bounded = 1;
    }
}

/* Whether the header of the file on FD (its first 16 bytes HEAD, from START) does not say
   where its data end, as a writer to a pipe, an unfinished recording or a cut leaves it: a
   WAV's data chunk, an AIFF's SSND or an AU's data of size 0xffffffff or 0, or of more bytes
   than the file holds. libsndfile then reads to the file's end. */
static int length_unknown(int fd, const uint8_t *head, int64_t start) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 0;
    const int au_big = memcmp(head, ".snd", 4) == 0, au_little = memcmp(head, "dns.", 4) == 0;
    if (au_big || au_little) {
        const uint32_t at = get32(head + 4, au_big), size = get32(head + 8, au_big);
        return size == 0xFFFFFFFFu || size == 0 ||
               start + (int64_t)at + (int64_t)size > (int64_t)st.st_size;
    }
    const int riff = memcmp(head, "RIFF", 4) == 0 || memcmp(head, "RIFX", 4) == 0;
    const int aiff = memcmp(head, "FORM", 4) == 0 &&
                     (memcmp(head + 8, "AIFF", 4) == 0 || memcmp(head + 8, "AIFC", 4) == 0);
    if (!riff && !aiff)
        return 0;
    const int big = !riff || memcmp(head, "RIFX", 4) == 0;
    const char *sound = riff ? "data" : "SSND";
    int64_t at = start + 12;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        uint8_t chunk[8];
        if (read_at(fd, at, chunk, 8) != 0)
            return 0;
        const uint32_t size = get32(chunk + 4, big);
        if (memcmp(chunk, sound, 4) == 0)
            return size == 0xFFFFFFFFu || size == 0 || at + 8 + (int64_t)size > (int64_t)st.st_size;
        at += 8 + (int64_t)size + (int64_t)(size & 1);
    }
    return 0;
}

/* The rate an IRCAM or MAT4/MAT5 file stores as a float or double (libsndfile reads it as
   whole Hz), into FACTS->rate; left 0 where it is not found. IRCAM: a 32-bit float after the
   magic 64 A3 0n 00 (n even: big-endian). MAT4: the 1x1 double matrix "samplerate" first
   (type 0 little-endian, 1000 big-endian). MAT5: the double of the "samplerate" matrix after
   its name, in the byte order the header's "IM" or "MI" gives. */
static void read_float_rate(int fd, const uint8_t *head, container_facts *facts) {
    uint8_t b[512];
    /* The magic the other way round (00 0n A3 64) goes with little-endian fields. */
    const int reversed =
        head[0] == 0 && head[1] >= 1 && head[1] <= 4 && head[2] == 0xA3 && head[3] == 0x64;
    if (reversed ||
        (head[0] == 0x64 && head[1] == 0xA3 && head[2] >= 1 && head[2] <= 4 && head[3] == 0)) {
        const uint32_t bits = reversed || head[2] % 2 ? le32(head + 4) : be32(head + 4);
        float rate;
        memcpy(&rate, &bits, 4);
        facts->rate = rate;
        return;
    }
    const uint32_t type = le32(head);
    if ((type == 0 || be32(head) == 1000) && read_at(fd, facts->start, b, 64) == 0) {
        const int big = type != 0;
        const uint32_t rows = get32(b + 4, big), cols = get32(b + 8, big),
                       name = get32(b + 16, big);
        if (rows == 1 && cols == 1 && name == 11 && memcmp(b + 20, "samplerate", 11) == 0) {
            const uint64_t bits = big ? be64(b + 31) : le64(b + 31);
            double rate;
            memcpy(&rate, &bits, 8);
            facts->rate = rate;
        }
        return;
    }
    if (memcmp(head, "MATLAB 5.0", 10) != 0 || read_at(fd, facts->start, b, sizeof b) != 0)
        return;
    const int big = b[126] == 'M' && b[127] == 'I';
    for (size_t at = 128; at + 10 + 6 + 16 <= sizeof b; at++) {
        if (memcmp(b + at, "samplerate", 10) != 0)
            continue;
        const size_t tag = at + 16; /* the name, padded to 8 bytes, then the real part's tag */
        if (get32(b + tag, big) == 9 && get32(b + tag + 4, big) == 8) {
            const uint64_t bits = big ? be64(b + tag + 8) : le64(b + tag + 8);
            double rate;
            memcpy(&rate, &bits, 8);
            facts->rate = rate;
        }
        return;
    }
}

/* NIST's and AVR's count of frames, which libsndfile does not read (it reads to the file's
   end): NIST's "sample_count -i N" line in its text header, AVR's 32-bit count at byte 26. */
static void read_count(int fd, const uint8_t *head, container_facts *facts) {
    if (memcmp(head, "2BIT", 4) == 0) {
        uint8_t count[4];
        if (read_at(fd, facts->start + 26, count, 4) == 0)
            facts->header_frames = be32(count);
        return;
    }
    char text[1025];
    if (memcmp(head, "NIST_1A\n", 8) != 0 || read_at(fd, facts->start, text, 1024) != 0)
        return;
    text[1024] = '\0';
    static const char key[] = "\nsample_count -i ";
    const char *line = strstr(text, key);
    const char *end = strstr(text, "\nend_head");
    if (line && (!end || line < end))
        facts->header_frames = strtoll(line + sizeof key - 1, nullptr, 10);
}

/* Where the container of the file on FD starts, its first 16 bytes in HEAD, or -1 when they
   cannot be read. ID3v2 tags in front are skipped as libsndfile skips them: the tag's 10 bytes
   and the size they give (seven bits a byte). libsndfile 1.2 adds no footer (a tag with one is
   a file it does not recognise), and neither does this. */
static int64_t container_start(int fd, uint8_t *head) {
    for (int64_t start = 0;;) {
        if (read_at(fd, start, head, 16) != 0)
            return -1;
        if (memcmp(head, "ID3", 3) != 0)
            return start;
        start += 10 + ((int64_t)(head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 |
                       (head[8] & 0x7F) << 7 | (head[9] & 0x7F));
    }
}

int container_read(int fd, container_facts *facts) {
    memset(facts, 0, sizeof *facts);
    facts->header_frames = facts->data_bytes = -1;
    facts->declared_bits = BITS_UNKNOWN;
    uint8_t head[16];
    facts->start = container_start(fd, head);
    if (facts->start < 0) {
        facts->start = 0;
        return 0;
    }
    int failed = 0;
    if ((memcmp(head, "RIFF", 4) == 0 || memcmp(head, "RIFX", 4) == 0 ||
         memcmp(head, "RF64", 4) == 0) &&
        memcmp(head + 8, "WAVE", 4) == 0)
        failed = read_riff(fd, head, facts);
    else if (memcmp(head, W64_RIFF, 16) == 0)
        failed = read_w64(fd, facts);
    else if (memcmp(head, "FORM", 4) == 0 &&
             (memcmp(head + 8, "AIFF", 4) == 0 || memcmp(head + 8, "AIFC", 4) == 0))
        failed = read_aiff(fd, facts);
    else if (memcmp(head, "caff", 4) == 0)
        failed = read_caf(fd, facts);
    else if (memcmp(head, "FORM", 4) == 0 &&
             (memcmp(head + 8, "8SVX", 4) == 0 || memcmp(head + 8, "16SV", 4) == 0))
        failed = read_8svx(fd, facts);
    else if (memcmp(head, "Creative Voice F", 16) == 0)
        read_voc(fd, facts);
    else {
        read_count(fd, head, facts);
        read_float_rate(fd, head, facts);
    }
    if (failed) {
        memset(facts, 0, sizeof *facts);
        facts->header_frames = facts->data_bytes = -1;
        facts->declared_bits = BITS_UNKNOWN;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && tag_ends_at(fd, (int64_t)st.st_size - 128, st.st_size))
        facts->tag_at = (int64_t)st.st_size - 128;
    facts->length_unknown = length_unknown(fd, head, facts->start);
    /* An AU's data size, against which a file cut short is told. */
    const int au_big = memcmp(head, ".snd", 4) == 0, au_little = memcmp(head, "dns.", 4) == 0;
    const uint32_t au_size = get32(head + 8, au_big);
    if ((au_big || au_little) && au_size != 0 && au_size != 0xFFFFFFFFu)
        facts->data_bytes = au_size;
    /* Bytes to frames only for codings of whole frames of fixed size (PCM, float, A-law,
       u-law and their extensible forms). */
    const uint32_t code = facts->format_code;
    if (!failed && facts->data_bytes >= 0 && facts->block_align > 0 &&
        (code == 1 || code == 3 || code == 6 || code == 7 || code == 0xFFFE))
        facts->header_frames = facts->data_bytes / facts->block_align;
    return failed;
}

/* What the patch's steps return: 0, the errno of a write that failed, or UNFIT when the file's
   header is not the one expected (or could not be read). */
enum { UNFIT = -1 };

/* An AIFF file of WANT->frames frames (COMM's fields in COMM; its chunks from START) whose data
   are an odd number of bytes (one-byte or 24-bit samples): libsndfile counts its pad byte in
   the SSND size (and for one channel of one-byte samples in COMM's frames). Both are set to the
   frames written; the pad byte stays, as a pad. */
static int aiff_odd_data(int fd, int64_t start, const container_facts *want, uint8_t *comm) {
    const uint64_t bytes = (uint64_t)want->frames * (uint64_t)want->frame_bytes;
    if (bytes % 2 == 0)
        return 0;
    int64_t at;
    uint8_t chunk[16];
    const int found = aiff_chunk(fd, start, "SSND", chunk, sizeof chunk, &at);
    if (found <= 0)
        return found < 0 ? UNFIT : 0;
    const uint64_t size = be32(chunk + 4), offset = be32(chunk + 8);
    if (size != 8 + offset + bytes + 1)
        return 0; /* not the pad counted as a sample */
    uint8_t field[4];
    put_be32(field, (uint32_t)(8 + offset + bytes));
    const int wrote = write_at(fd, at + 4, field, 4);
    if (wrote != 0)
        return wrote;
    put_be32(comm + 2, (uint32_t)want->frames);
    return 0;
}

/* The plain fmt chunk of the W64 file on FD (NOW's) made extensible, of the same coding and
   with every bit valid: 24 bytes more, so everything behind it moves back by 24 bytes, from
   the end. libsndfile writes W64 files plain. */
static int w64_widen_fmt(int fd, const container_facts *now) {
    const int64_t MORE = 24, MOVE = 1 << 20;
    uint8_t head[24], fmt[40];
    const int64_t chunk = now->fields_at - 24, tail = now->fields_at + 16;
    struct stat st;
    if (read_at(fd, chunk, head, 24) != 0 || le64(head + 16) != 24 + 16 ||
        read_at(fd, now->fields_at, fmt, 16) != 0 || fstat(fd, &st) != 0)
        return UNFIT;
    uint8_t *block = (uint8_t *)malloc(MOVE);
    int failed = block ? 0 : ENOMEM;
    for (int64_t end = (int64_t)st.st_size; !failed && end > tail;) {
        const int64_t n = end - tail < MOVE ? end - tail : MOVE;
        failed = read_at(fd, end - n, block, (size_t)n) != 0
                     ? UNFIT
                     : write_at(fd, end - n + MORE, block, (size_t)n);
        end -= n;
    }
    free(block);
    if (failed)
        return failed;
    static const uint8_t PLAIN_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    const uint32_t coding = le16(fmt);
    put_le16(fmt, 0xFFFE);
    put_le16(fmt + 16, 22);
    put_le16(fmt + 18, le16(fmt + 14));
    put_le32(fmt + 20, 0);
    put_le16(fmt + 24, coding);
    memcpy(fmt + 26, PLAIN_TAIL, 14);
    uint8_t size[8];
    put_le32(size, 24 + 40);
    put_le32(size + 4, 0);
    const uint64_t grown = (uint64_t)(st.st_size - now->start) + MORE;
    uint8_t total[8];
    put_le32(total, (uint32_t)grown);
    put_le32(total + 4, (uint32_t)(grown >> 32));
    int wrote = write_at(fd, now->fields_at, fmt, 40);
    if (wrote == 0)
        wrote = write_at(fd, chunk + 16, size, 8);
    return wrote ? wrote : write_at(fd, now->start + 16, total, 8);
}

/* A PEAK chunk ahead of the data becomes a JUNK chunk of the same size, all zeros. The chunk
   libsndfile's RF64 writer adds although asked not to holds a time stamp (equal inputs would
   give files that differ) and peaks it did not count; what the input's said is not the
   output's either. */
static int riff_peak_to_junk(int fd, const container_facts *now) {
    int64_t at = now->start + 12;
    for (int chunks = 0; chunks < HEADER_CHUNKS; chunks++) {
        uint8_t chunk[8];
        if (read_at(fd, at, chunk, 8) != 0 || memcmp(chunk, "data", 4) == 0)
            return 0;
        const uint64_t size = get32(chunk + 4, now->big_endian);
        if (memcmp(chunk, "PEAK", 4) == 0) {
            static const uint8_t zeros[256] = {0};
            for (uint64_t done = 0; done < size; done += sizeof zeros) {
                const uint64_t n = size - done < sizeof zeros ? size - done : sizeof zeros;
                const int wrote = write_at(fd, at + 8 + (int64_t)done, zeros, (size_t)n);
                if (wrote != 0)
                    return wrote;
            }
            return write_at(fd, at, "JUNK", 4);
        }
        at += 8 + (int64_t)size + (int64_t)(size & 1);
    }
    return 0;
}

/* The extensible fmt chunk (40 bytes, at NOW's fields) of a RIFF file made plain, as WANT's: 16
   bytes of the same coding, channels and rate, with WANT's bits, and a JUNK chunk of zeros in
   the 24 bytes left. libsndfile writes RF64 files extensible whatever the input's fmt was, and
   the mask it makes up would name positions the input never had. */
static int riff_narrow_fmt(int fd, const container_facts *now, const container_facts *want) {
    const int big = now->big_endian;
    uint8_t head[8], b[40];
    if (read_at(fd, now->fields_at - 8, head, 8) != 0 || get32(head + 4, big) != 40 ||
        read_at(fd, now->fields_at, b, 40) != 0)
        return UNFIT;
    uint8_t guid[16];
    memcpy(guid, b + 24, 16);
    if (big)
        guid_swap_fields(guid);
    put16(b, le16(guid), big);
    if (want->declared_bits != BITS_UNKNOWN)
        put16(b + 14, (uint32_t)want->declared_bits, big);
    memset(b + 16, 0, 24);
    memcpy(b + 16, "JUNK", 4);
    put32(b + 20, 16, big);
    put32(head + 4, 16, big);
    const int wrote = write_at(fd, now->fields_at, b, 40);
    return wrote ? wrote : write_at(fd, now->fields_at - 8, head, 8);
}

/* An 8SVX file (NOW's facts) whose BODY, the last chunk as libsndfile writes it, is an odd number
   of bytes: libsndfile ends the file without IFF's pad byte after it. The pad is added and
   counted in the FORM's size. */
static int svx_pad_body(int fd, const container_facts *now) {
    struct stat st;
    if (now->data_at <= 0 || now->data_bytes % 2 == 0)
        return 0;
    if (fstat(fd, &st) != 0)
        return errno;
    if ((int64_t)st.st_size != now->data_at + now->data_bytes)
        return 0; /* a pad or another chunk follows */
    const uint8_t pad = 0;
    const int wrote = write_at(fd, st.st_size, &pad, 1);
    if (wrote != 0)
        return wrote;
    uint8_t field[4];
    put_be32(field, (uint32_t)(st.st_size + 1 - now->start - 8));
    return write_at(fd, now->start + 4, field, 4);
}

int container_patch(int fd, const container_facts *want) {
    container_facts now;
    if (container_read(fd, &now) != 0 || now.kind != want->kind)
        return UNFIT;
    int done = now.kind == HEADER_RIFF ? riff_peak_to_junk(fd, &now) : 0;
    if (done != 0)
        return done;
    /* An extensible W64 input: its output gets an extensible header too. */
    if (now.kind == HEADER_W64 && !now.extensible && want->extensible) {
        done = w64_widen_fmt(fd, &now);
        if (done != 0)
            return done;
        if (container_read(fd, &now) != 0 || !now.extensible)
            return UNFIT;
    }
    const int64_t at = now.fields_at;
    const int big = now.big_endian;
    uint8_t b[40];
    switch (now.kind) {
    case HEADER_RIFF:
    case HEADER_W64:
        if (read_at(fd, at, b, now.extensible ? 40 : 16) != 0)
            return UNFIT;
        if (!now.extensible && !want->extensible) {
            if (want->declared_bits != BITS_UNKNOWN)
                put16(b + 14, (uint32_t)want->declared_bits, big);
            return write_at(fd, at, b, 16);
        }
        if (now.kind == HEADER_RIFF && now.extensible && !want->extensible)
            return riff_narrow_fmt(fd, &now, want);
        if (!now.extensible || !want->extensible)
            return 0; /* nothing to carry between the two kinds of fmt */
        if (want->declared_bits != BITS_UNKNOWN)
            put16(b + 18, (uint32_t)want->declared_bits, big);
        put32(b + 20, want->channel_mask, big);
        /* The sub-format's first two bytes are the coding (PCM 1, float 3): the output's. */
        if (memcmp(want->sub_format, ZERO_GUID, 16) != 0) {
            if (big)
                guid_swap_fields(b + 24);
            memcpy(b + 26, want->sub_format + 2, 14);
            if (big)
                guid_swap_fields(b + 24);
        }
        return write_at(fd, at, b, 40);
    case HEADER_AIFF:
        if (read_at(fd, at, b, 18) != 0)
            return UNFIT;
        if (want->declared_bits != BITS_UNKNOWN)
            put_be16(b + 6, (uint32_t)want->declared_bits);
        memcpy(b + 8, want->rate_bytes, 10);
        if (want->frames > 0 && want->frame_bytes > 0) {
            done = aiff_odd_data(fd, now.start, want, b);
            if (done != 0)
                return done;
        }
        if (memcmp(now.aifc_code, ZERO_GUID, 4) != 0 &&
            memcmp(want->aifc_code, ZERO_GUID, 4) != 0) {
            done = write_at(fd, at + 18, want->aifc_code, 4);
            if (done != 0)
                return done;
        }
        return write_at(fd, at, b, 18);
    case HEADER_CAF:
        return write_at(fd, at, want->rate_bytes, 8);
    case HEADER_8SVX:
        return svx_pad_body(fd, &now);
    default:
        return 0;
    }
}

/* Text chunks of an AIFF file (name, author, annotation, copyright, application). */
static const char *const AIFF_TEXT[] = {"NAME", "AUTH", "ANNO", "(c) ", "APPL"};

/* The longest text of an AIFF COMT chunk at AT (BYTES of data): its comments' counts. */
static uint32_t longest_comment(int fd, int64_t at, uint32_t bytes) {
    uint8_t field[8];
    if (bytes < 2 || read_at(fd, at, field, 2) != 0)
        return 0;
    uint32_t longest = 0;
    int64_t p = at + 2;
    for (uint32_t k = be16(field); k > 0 && p + 8 <= at + bytes; k--) {
        if (read_at(fd, p, field, 8) != 0)
            break;
        const uint32_t count = be16(field + 6);
        longest = count > longest ? count : longest;
        p += 8 + count + (count & 1);
    }
    return longest;
}

/* Whether the bytes from AT to the end of the file of SIZE bytes on FD begin with the chunk id
   ID, or are its start (a header cut inside its name). */
static int chunk_id_at(int fd, int64_t at, int64_t size, const char *id) {
    uint8_t four[4];
    const size_t n = size - at >= 4 ? 4 : size > at ? (size_t)(size - at) : 0;
    return n > 0 && read_at(fd, at, four, n) == 0 && memcmp(four, id, n) == 0;
}

int container_refused(int fd, char *why, size_t size) {
    /* libsndfile refuses a rate of 0 Hz or none, and a CAF's below 1 Hz or past what an int
       holds, as an incomplete header. */
    container_facts facts;
    if (container_read(fd, &facts) == 0 &&
        (facts.kind == HEADER_AIFF || facts.kind == HEADER_CAF) &&
        !(facts.rate >= 1.0L && facts.rate <= (long double)INT32_MAX)) {
        char rate[64];
        container_rate_text(facts.rate, 0, rate, sizeof rate);
        snprintf(why, size, "its header gives a rate of %s Hz", rate);
        return 1;
    }
    uint8_t chunk[16];
    const int64_t start = container_start(fd, chunk);
    struct stat st;
    if (start < 0 || fstat(fd, &st) != 0)
        return 0;
    /* A file that ends at or inside its sound chunk's header (a recording stopped at once):
       libsndfile names no reason. */
    int ends_early = 0;
    const char *sound_chunk = "AIFF SSND";
    if (memcmp(chunk, "FORM", 4) == 0 &&
        (memcmp(chunk + 8, "AIFF", 4) == 0 || memcmp(chunk + 8, "AIFC", 4) == 0)) {
        /* libsndfile 1.2 cannot open an AIFF file with a text of about 8 KB or more, and
           names no reason. */
        int64_t at = start + 12;
        int chunks = 0, sound = 0;
        for (; chunks < HEADER_CHUNKS && read_at(fd, at, chunk, 8) == 0; chunks++) {
            const uint32_t bytes = be32(chunk + 4);
            uint32_t text = 0;
            for (const char *id : AIFF_TEXT)
                if (memcmp(chunk, id, 4) == 0)
                    text = bytes;
            if (memcmp(chunk, "COMT", 4) == 0)
                text = longest_comment(fd, at + 8, bytes);
            if (text >= 8190) {
                snprintf(why, size,
                         "its AIFF '%.4s' chunk holds %u bytes of text, more than libsndfile 1.2 "
                         "reads (about 8 KB)",
                         (const char *)chunk, text);
                return 1;
            }
            /* The SSND chunk's offset and block size come before its first frame. */
            sound = sound || memcmp(chunk, "SSND", 4) == 0;
            if (memcmp(chunk, "SSND", 4) == 0 && at + 16 >= st.st_size)
                ends_early = 1;
            at += 8 + (int64_t)bytes + (int64_t)(bytes & 1);
        }
        ends_early =
            ends_early || (chunks < HEADER_CHUNKS && chunk_id_at(fd, at, st.st_size, "SSND"));
        if (!sound && !ends_early && chunks < HEADER_CHUNKS && at >= st.st_size) {
            snprintf(why, size, "it has no frames: it has no AIFF SSND chunk");
            return 1;
        }
    } else if (memcmp(chunk, "caff", 4) == 0) {
        sound_chunk = "CAF data";
        int64_t at = start + 8;
        int chunks = 0;
        for (; chunks < HEADER_CHUNKS && read_at(fd, at, chunk, 12) == 0; chunks++) {
            const uint64_t bytes = be64(chunk + 4);
            /* The data chunk's 4-byte edit count comes before its first frame. */
            if (memcmp(chunk, "data", 4) == 0) {
                ends_early = at + 12 + 4 >= st.st_size;
                break;
            }
            if (bytes > (uint64_t)INT64_MAX - (uint64_t)at)
                break;
            at += 12 + (int64_t)bytes;
        }
        ends_early = ends_early || (chunks < HEADER_CHUNKS && at + 12 > st.st_size &&
                                    chunk_id_at(fd, at, st.st_size, "data"));
        if (!ends_early && chunks < HEADER_CHUNKS && at == st.st_size) {
            snprintf(why, size, "it has no frames: it has no CAF data chunk");
            return 1;
        }
    }
    if (!ends_early)
        return 0;
    snprintf(why, size, "it has no frames: its %s chunk ends before its first frame", sound_chunk);
    return 1;
}

int container_caf_past_end(int fd, int64_t *size_at, uint64_t *held) {
    uint8_t chunk[12];
    struct stat st;
    if (fstat(fd, &st) != 0 || read_at(fd, 0, chunk, 8) != 0 || memcmp(chunk, "caff", 4) != 0)
        return 0;
    /* Unsigned, so that any size adds without overflow: where it leads past the file, the
       read fails and the walk ends. */
    const uint64_t length = (uint64_t)st.st_size;
    uint64_t at = 8;
    for (int chunks = 0; chunks < HEADER_CHUNKS && read_at(fd, (int64_t)at, chunk, 12) == 0;
         chunks++) {
        const uint64_t bytes = be64(chunk + 4);
        if (memcmp(chunk, "data", 4) == 0) {
            *size_at = (int64_t)at + 4;
            *held = length - (at + 12);
            return bytes == UINT64_MAX ? -1 : bytes > *held ? 1 : 0;
        }
        at += 12 + bytes;
    }
    return 0;
}

int container_same_rate(const container_facts *a, const container_facts *b) {
    return a->rate == b->rate;
}

void container_rate_text(long double rate, int exact, char *text, size_t size) {
    if (isnan(rate)) {
        snprintf(text, size, "nan");
        return;
    }
    /* A rate that a double holds (any CAF rate, most AIFF ones) in the fewest digits that read
       back as that double; any other, or any where EXACT, in those that read back as the long
       double. */
    const int as_double = !exact && (long double)(double)rate == rate;
    for (int decimals = 0; decimals <= 30; decimals++) {
        snprintf(text, size, "%.*Lf", decimals, rate);
        if (as_double ? strtod(text, nullptr) == (double)rate : strtold(text, nullptr) == rate)
            return;
    }
    /* Too small for fixed decimals: in the exponent's notation. */
    for (int digits = 1; digits <= 21; digits++) {
        snprintf(text, size, "%.*Lg", digits, rate);
        if (strtold(text, nullptr) == rate)
            return;
    }
}

#endif
