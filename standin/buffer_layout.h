/* The stand-in's own table of the byte offsets of buffer~ and wavestore~ records, written
 * independently of the external's (host/buffer_records.h is never included here), so that a
 * disagreement makes tests fail.
 *
 * 32-bit builds: the host's offsets. 64-bit builds: the stand-in's choice, a 32-byte header
 * (four pointer-sized words) followed by the fields at natural alignment in the host's order:
 * buffer~ valid 32, samples 40, frames 48, channels 52, rate 60, in-use 256 (the host's 240
 * grown by the header's extra 16 bytes); wavestore~ samples 48, rate 56, frames 64,
 * channels 68, format 72, valid 76, in-use 80. */
#ifndef CRESTSYNC_STANDIN_BUFFER_LAYOUT_H
#define CRESTSYNC_STANDIN_BUFFER_LAYOUT_H

#include <stdint.h>

#if UINTPTR_MAX == 0xffffffffu
enum {
    BUF_AT_VALID = 16,
    BUF_AT_SAMPLES = 20,
    BUF_AT_FRAMES = 24,
    BUF_AT_CHANNELS = 28,
    BUF_AT_RATE = 36, /* float32 */
    BUF_AT_INUSE = 240,

    STORE_AT_SAMPLES = 40,
    STORE_AT_RATE = 44, /* float64, on a 4-byte boundary */
    STORE_AT_FRAMES = 52,
    STORE_AT_CHANNELS = 56,
    STORE_AT_FORMAT = 60,
    STORE_AT_VALID = 64,
    STORE_AT_INUSE = 68
};
#else
enum {
    BUF_AT_VALID = 32,
    BUF_AT_SAMPLES = 40,
    BUF_AT_FRAMES = 48,
    BUF_AT_CHANNELS = 52,
    BUF_AT_RATE = 60,
    BUF_AT_INUSE = 256,

    STORE_AT_SAMPLES = 48,
    STORE_AT_RATE = 56,
    STORE_AT_FRAMES = 64,
    STORE_AT_CHANNELS = 68,
    STORE_AT_FORMAT = 72,
    STORE_AT_VALID = 76,
    STORE_AT_INUSE = 80
};
#endif

/* Room for the larger record (buffer~), a multiple of 16. */
enum { STANDIN_RECORD_BYTES = (BUF_AT_INUSE + 4 + 15) / 16 * 16 };

#endif
