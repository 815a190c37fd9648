// File names as text in documents: a strict UTF-8 reading (no overlong forms, no surrogates,
// nothing past U+10FFFF) shared by the XML and the JSON writer and the table's columns.
#include "text_escape.h"

#include <stdint.h>

static const char REPLACEMENT[] = "\xEF\xBF\xBD"; /* U+FFFD in UTF-8 */

/* The length of the well-formed UTF-8 sequence at P and its code point, or 0 for a byte that
   starts none. */
static int utf8_sequence(const unsigned char *p, uint32_t *code) {
    if (p[0] < 0x80) {
        *code = p[0];
        return 1;
    }
    int length;
    uint32_t c, least;
    if ((p[0] & 0xE0) == 0xC0) {
        length = 2, c = p[0] & 0x1F, least = 0x80;
    } else if ((p[0] & 0xF0) == 0xE0) {
        length = 3, c = p[0] & 0x0F, least = 0x800;
    } else if ((p[0] & 0xF8) == 0xF0) {
        length = 4, c = p[0] & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; i++) {
        if ((p[i] & 0xC0) != 0x80) /* the terminating NUL stops here too */
            return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return length;
}

int text_write_xml(FILE *f, const char *text) {
    const unsigned char *p = (const unsigned char *)text;
    while (*p) {
        uint32_t c;
        int n = utf8_sequence(p, &c);
        if (n == 0 || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
            fputs(REPLACEMENT, f);
            p += n ? n : 1;
            continue;
        }
        if (c == '&')
            fputs("&amp;", f);
        else if (c == '<')
            fputs("&lt;", f);
        else if (c == '>')
            fputs("&gt;", f);
        else if (c == '"')
            fputs("&quot;", f);
        else
            fwrite(p, 1, (size_t)n, f);
        p += n;
    }
    return ferror(f) ? 1 : 0;
}

int text_write_json(FILE *f, const char *text) {
    const unsigned char *p = (const unsigned char *)text;
    fputc('"', f);
    while (*p) {
        uint32_t c;
        int n = utf8_sequence(p, &c);
        if (n == 0) {
            fputs("\\ufffd", f);
            p++;
            continue;
        }
        if (c == '"' || c == '\\')
            fprintf(f, "\\%c", (char)c);
        else if (c < 0x20)
            fprintf(f, "\\u%04x", (unsigned)c);
        else
            fwrite(p, 1, (size_t)n, f);
        p += n;
    }
    fputc('"', f);
    return ferror(f) ? 1 : 0;
}

int text_columns(const char *text) {
    /* Ranges of combining marks (no column) and of wide characters (two). */
    static const uint32_t NONE[][2] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                                       {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
                                       {0xFE20, 0xFE2F}};
    static const uint32_t WIDE[][2] = {{0x1100, 0x115F},   {0x2E80, 0x303E},  {0x3041, 0x33FF},
                                       {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},  {0xA000, 0xA4CF},
                                       {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},  {0xFE30, 0xFE4F},
                                       {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F},
                                       {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
    int columns = 0;
    const unsigned char *p = (const unsigned char *)text;
    while (*p) {
        uint32_t c;
        const int n = utf8_sequence(p, &c);
        p += n ? n : 1;
        int width = 1;
        for (const auto &r : NONE)
            if (n && c >= r[0] && c <= r[1])
                width = 0;
        for (const auto &r : WIDE)
            if (n && c >= r[0] && c <= r[1])
                width = 2;
        columns += width;
    }
    return columns;
}
