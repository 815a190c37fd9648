// Catching what libraries print on standard output: the descriptor is pointed at a memory file
// for the call and restored after it; the text caught becomes one warning line.
#include "library_chatter.h"

#ifndef _WIN32

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static int caught = -1; /* the memory file, made once */

int chatter_begin(void) {
    if (caught < 0)
        caught = memfd_create("crestsync-chatter", MFD_CLOEXEC);
    if (caught < 0 || fflush(stdout) != 0)
        return -1;
    const int saved = dup(STDOUT_FILENO);
    if (saved < 0)
        return -1;
    if (dup2(caught, STDOUT_FILENO) < 0) {
        close(saved);
        return -1;
    }
    return saved;
}

void chatter_end(int token, const char *when, const char *file) {
    if (token < 0)
        return;
    fflush(stdout);
    clearerr(stdout);
    dup2(token, STDOUT_FILENO);
    close(token);
    const off_t size = lseek(caught, 0, SEEK_END);
    if (size <= 0)
        return;
    char text[1024 + 1];
    const size_t shown = size < 1024 ? (size_t)size : 1024;
    const ssize_t got = pread(caught, text, shown, 0);
    /* Emptied and written from its start again next time (the offset is stdout's too). */
    if (ftruncate(caught, 0) != 0 || lseek(caught, 0, SEEK_SET) != 0) { /* a fresh one next time */
        close(caught);
        caught = -1;
    }
    if (got <= 0)
        return;
    /* One line: line ends become "; ", other control characters spaces. */
    size_t n = (size_t)got;
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        n--;
    text[n] = '\0';
    fprintf(stderr, "align: warning: libsndfile printed, %s %s: ", when, file);
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\n')
            fputs("; ", stderr);
        else
            fputc(c < 0x20 || c == 0x7F ? ' ' : c, stderr);
    }
    fputs((size_t)size > shown ? " ...\n" : "\n", stderr);
}

#else

int chatter_begin(void) {
    return -1;
}

void chatter_end(int, const char *, const char *) {}

#endif
