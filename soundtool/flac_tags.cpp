// The Vorbis comment of a FLAC output, given an entry after libsndfile has written the file:
// the metadata blocks read, the comment block made or grown, the metadata written again and
// the frames moved behind it (seek points count from the first frame, so they still hold).
#include "flac_tags.h"

#ifdef CRESTSYNC_HAVE_SNDFILE

#include <FLAC/format.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The most metadata this rewrites: a few blocks of the most a block holds (2^24 - 1 bytes);
   libsndfile's own blocks are a few hundred bytes, its comment as long as the tags. */
static const int64_t MOST_BLOCK = (1 << 24) - 1, MOST_METADATA = 4 * MOST_BLOCK;
static const int VORBIS_COMMENT = 4;

static int read_at(int fd, int64_t at, void *to, size_t n) {
    while (n > 0) {
        const ssize_t got = pread(fd, to, n, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : -1;
        to = (uint8_t *)to + got;
        at += got;
        n -= (size_t)got;
    }
    return 0;
}

static int write_at(int fd, int64_t at, const void *from, size_t n) {
    while (n > 0) {
        const ssize_t put = pwrite(fd, from, n, at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        from = (const uint8_t *)from + put;
        at += put;
        n -= (size_t)put;
    }
    return 0;
}

static uint32_t le32(const uint8_t *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint8_t *put_le32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        *p++ = (uint8_t)(v >> (8 * i));
    return p;
}

static uint8_t *put_header(uint8_t *p, int type, uint32_t length) {
    *p++ = (uint8_t)type;
    *p++ = (uint8_t)(length >> 16);
    *p++ = (uint8_t)(length >> 8);
    *p++ = (uint8_t)length;
    return p;
}

/* The bytes [FROM, END) of FD moved to FROM + DELTA, from the end backwards when they move
   towards it, so that none is overwritten before it is moved. */
static int move_tail(int fd, int64_t from, int64_t end, int64_t delta) {
    uint8_t block[64 << 10];
    const int64_t step = (int64_t)sizeof block;
    for (int64_t k = 0; k < end - from; k += step) {
        const int64_t n = end - from - k < step ? end - from - k : step;
        const int64_t at = delta > 0 ? end - k - n : from + k;
        int failed = read_at(fd, at, block, (size_t)n);
        if (!failed)
            failed = write_at(fd, at + delta, block, (size_t)n);
        if (failed)
            return failed;
    }
    return 0;
}

/* The comment block BODY (LENGTH bytes) with ENTRY added, into TO; its length, or 0 when the
   block is no Vorbis comment. */
static size_t grown_comment(const uint8_t *body, size_t length, const char *entry, uint8_t *to) {
    if (length < 8)
        return 0;
    const uint32_t vendor = le32(body);
    if (vendor > length - 8)
        return 0;
    const uint32_t count = le32(body + 4 + vendor);
    size_t at = 8 + vendor;
    for (uint32_t i = 0; i < count; i++) {
        if (length - at < 4 || le32(body + at) > length - at - 4)
            return 0;
        at += 4 + le32(body + at);
    }
    const size_t n = strlen(entry);
    memcpy(to, body, 4 + vendor);
    uint8_t *p = put_le32(to + 4 + vendor, count + 1);
    memcpy(p, body + 8 + vendor, at - 8 - vendor);
    p = put_le32(p + (at - 8 - vendor), (uint32_t)n);
    memcpy(p, entry, n);
    return (size_t)(p + n - to);
}

int flac_tags_add(int fd, const char *entry) {
    struct stat st;
    uint8_t head[4];
    if (fstat(fd, &st) != 0)
        return errno;
    int failed = read_at(fd, 0, head, 4);
    if (failed || memcmp(head, "fLaC", 4) != 0)
        return failed > 0 ? failed : -1;
    /* The metadata blocks, to the last one's end, where the frames begin. */
    int64_t frames_at = 4;
    for (int last = 0; !last;) {
        uint8_t h[4];
        if ((failed = read_at(fd, frames_at, h, 4)) != 0)
            return failed;
        last = h[0] & 0x80;
        frames_at += 4 + ((int64_t)h[1] << 16 | h[2] << 8 | h[3]);
        if (frames_at > st.st_size || frames_at - 4 > MOST_METADATA)
            return -1;
    }
    const size_t old_bytes = (size_t)(frames_at - 4), n = strlen(entry);
    const size_t vendor = strlen(FLAC__VENDOR_STRING);
    uint8_t *meta = (uint8_t *)malloc(old_bytes);
    uint8_t *out = (uint8_t *)malloc(old_bytes + 4 + 12 + vendor + n + 4);
    if (!meta || !out) {
        free(meta);
        free(out);
        return ENOMEM;
    }
    failed = read_at(fd, 4, meta, old_bytes);
    uint8_t *p = out, *last_header = out;
    int commented = 0;
    for (size_t at = 0; !failed && at < old_bytes;) {
        const int type = meta[at] & 0x7f;
        const size_t length = (size_t)meta[at + 1] << 16 | meta[at + 2] << 8 | meta[at + 3];
        last_header = p;
        if (type == VORBIS_COMMENT && !commented) {
            const size_t grown = grown_comment(meta + at + 4, length, entry, p + 4);
            if (grown == 0)
                failed = -1;
            else if (grown > (size_t)MOST_BLOCK)
                failed = FLAC_TAGS_TOO_LONG;
            put_header(p, type, (uint32_t)grown);
            p += 4 + grown;
            commented = 1;
        } else {
            p = put_header(p, type, (uint32_t)length);
            memcpy(p, meta + at + 4, length);
            p += length;
        }
        /* No block of libsndfile's goes before STREAMINFO: a new comment follows it. */
        if (at == 0 && !commented && !failed) {
            bool has_comment = false;
            for (size_t b = 4 + length; b < old_bytes;
                 b += 4 + ((size_t)meta[b + 1] << 16 | meta[b + 2] << 8 | meta[b + 3]))
                has_comment = has_comment || (meta[b] & 0x7f) == VORBIS_COMMENT;
            if (!has_comment) {
                last_header = p;
                p = put_header(p, VORBIS_COMMENT, (uint32_t)(12 + vendor + n));
                p = put_le32(p, (uint32_t)vendor);
                memcpy(p, FLAC__VENDOR_STRING, vendor);
                p = put_le32(put_le32(p + vendor, 1), (uint32_t)n);
                memcpy(p, entry, n);
                p += n;
                commented = 1;
            }
        }
        at += 4 + length;
    }
    *last_header |= 0x80;
    const int64_t new_bytes = p - out, delta = new_bytes - (int64_t)old_bytes;
    if (!failed)
        failed = move_tail(fd, frames_at, st.st_size, delta);
    if (!failed)
        failed = write_at(fd, 4, out, (size_t)new_bytes);
    if (!failed && delta < 0 && ftruncate(fd, st.st_size + delta) != 0)
        failed = errno;
    free(meta);
    free(out);
    return failed;
}

#endif
