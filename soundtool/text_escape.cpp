// File names as text in documents: a strict UTF-8 reading (no overlong forms, no surrogates,
// nothing past U+10FFFF) shared by the XML and the JSON writer and the table's columns.
#include "text_escape.h"

#include <locale.h>
#include <stdint.h>
#include <wchar.h>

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

/* The columns of code point C: the C library's own East Asian widths and combining marks,
   read in a UTF-8 locale of this thread's only, which leaves the process's locale alone. */
static int code_columns(uint32_t c) {
#ifdef __GLIBC__
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
    if (utf8) {
        const locale_t was = uselocale(utf8);
        const int width = wcwidth((wchar_t)c);
        uselocale(was);
        return width < 0 ? 1 : width; /* a control character is shown as given */
    }
#endif
    (void)c;
    return 1;
}

int text_columns(const char *text) {
    int columns = 0;
    const unsigned char *p = (const unsigned char *)text;
    while (*p) {
        uint32_t c;
        const int n = utf8_sequence(p, &c);
        p += n ? n : 1;
        columns += n ? code_columns(c) : 1;
    }
    return columns;
}
