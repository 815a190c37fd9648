/* The records of the objects the 32-bit host's module reads in place: where the class record is
 * found from an object's first word, and the byte offsets of the fields of buffer~ and wavestore~
 * records. On 32-bit builds these are the host's own offsets; on 64-bit builds they are the
 * stand-in host's layout (a 32-byte header, then fields at natural alignment).
 * Fields not listed here are never read or written. */
#ifndef CRESTSYNC_HOST_BUFFER_RECORDS_H
#define CRESTSYNC_HOST_BUFFER_RECORDS_H

#include <stdint.h>

#if UINTPTR_MAX == 0xffffffffu
enum {
    /* The object's first word points into its class's table; the word this many bytes
     * before that place holds the class record, whose first word is the class name. */
    CLASS_RECORD_BACK_OFFSET = 16,

    BUFFER_OFFSET_VALID = 16,       /* int32, nonzero while usable */
    BUFFER_OFFSET_SAMPLES = 20,     /* float32 *, frames x channels, interleaved */
    BUFFER_OFFSET_FRAMES = 24,      /* int32 */
    BUFFER_OFFSET_CHANNELS = 28,    /* int32 */
    BUFFER_OFFSET_SAMPLE_RATE = 36, /* float32 */
    BUFFER_OFFSET_INUSE = 240,      /* int32, changed only by atomic add */

    WAVESTORE_OFFSET_SAMPLES = 40,     /* void *, layout by format */
    WAVESTORE_OFFSET_SAMPLE_RATE = 44, /* float64 on a 4-byte boundary */
    WAVESTORE_OFFSET_FRAMES = 52,      /* int32 */
    WAVESTORE_OFFSET_CHANNELS = 56,    /* int32 */
    WAVESTORE_OFFSET_FORMAT = 60,      /* int32 format code */
    WAVESTORE_OFFSET_VALID = 64,       /* int32 */
    WAVESTORE_OFFSET_INUSE = 68        /* int32 */
};
#else
enum {
    CLASS_RECORD_BACK_OFFSET = 32,

    BUFFER_OFFSET_VALID = 32,
    BUFFER_OFFSET_SAMPLES = 40,
    BUFFER_OFFSET_FRAMES = 48,
    BUFFER_OFFSET_CHANNELS = 52,
    BUFFER_OFFSET_SAMPLE_RATE = 60,
    BUFFER_OFFSET_INUSE = 256,

    WAVESTORE_OFFSET_SAMPLES = 48,
    WAVESTORE_OFFSET_SAMPLE_RATE = 56,
    WAVESTORE_OFFSET_FRAMES = 64,
    WAVESTORE_OFFSET_CHANNELS = 68,
    WAVESTORE_OFFSET_FORMAT = 72,
    WAVESTORE_OFFSET_VALID = 76,
    WAVESTORE_OFFSET_INUSE = 80
};
#endif

#endif
