// Parsing the words of script lines into numbers and atoms.
#include "driver/words.h"

#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// Runs of spaces and tabs count as one separator, so no word is empty and a blank line gives an
// empty vector.
std::vector<std::string> words_split(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            i++;
        // After trailing blanks, start is already the line's end and there is no word to add.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

/* Counts the digits at P. */
static size_t digits_at(const char *p) {
    size_t n = 0;
    // The cast matters because isdigit is undefined for negative char values.
    while (isdigit((unsigned char)p[n]))
        n++;
    return n;
}

int word_integer(const char *word, int32_t *value) {
    const char *p = word + (*word == '-' || *word == '+');
    size_t n = digits_at(p);
    if (n == 0 || p[n] != '\0')
        return 0;
    // strtoll reports overflow through errno but never clears it, so an older error would reject a
    // good word.
    errno = 0;
    long long v = strtoll(word, nullptr, 10);
    if (errno || v < INT32_MIN || v > INT32_MAX)
        return 0;
    *value = (int32_t)v;
    return 1;
}

// The grammar is checked by hand because strtod alone would also take hex, "inf" and leading
// blanks. On failure *value is untouched.
int word_decimal(const char *word, double *value) {
    const char *p = word + (*word == '-' || *word == '+');
    size_t whole = digits_at(p);
    p += whole;
    size_t fraction = 0;
    if (*p == '.') {
        fraction = digits_at(p + 1);
        p += 1 + fraction;
    }
    // "5." and ".5" pass with one digit between them; "." and "-" do not.
    if (whole + fraction == 0)
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1 + (p[1] == '-' || p[1] == '+');
        size_t exponent = digits_at(q);
        if (exponent == 0)
            return 0;
        p = q + exponent;
    }
    if (*p != '\0')
        return 0;
    *value = strtod(word, nullptr);
    return 1;
}

int word_float(const char *word, double *value) {
    if (strcmp(word, "nan") == 0)
        *value = NAN;
    else if (strcmp(word, "inf") == 0)
        *value = INFINITY;
    else if (strcmp(word, "-inf") == 0)
        *value = -INFINITY;
    else
        return word_decimal(word, value);
    return 1;
}

// Integers are tried first, since word_decimal accepts them too: "12" becomes a long, "3000000000"
// overflows into a float, and "nan" stays a symbol.
host_atom word_atom(const char *word) {
    host_atom a;
    int32_t l;
    double d;
    if (word_integer(word, &l))
        atom_setlong(&a, l);
    else if (word_decimal(word, &d))
        atom_setfloat(&a, d);
    else {
        a.type = HOST_ARG_SYM;
        a.w.s = gensym(word);
    }
    return a;
}
