// Catching what libraries print on standard output: the descriptor is pointed at a memory file
// for the call and restored after it; the text caught becomes one warning line. While files are
// worked on side by side, the stream stdout is one whose writes go to the calling thread's
// file's catch, so that each file's warning names it.
#include "library_chatter.h"

#ifndef _WIN32

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static int caught = -1; /* the memory file, made once */

/* One warning line on TO: line ends become "; ", other control characters spaces. */
static void warn(FILE *to, const char *when, const char *file, const char *text, size_t n,
                 int more) {
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        n--;
    fprintf(to, "align: warning: libsndfile printed, %s %s: ", when, file);
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\n')
            fputs("; ", to);
        else
            fputc(c < 0x20 || c == 0x7F ? ' ' : c, to);
    }
    fputs(more ? " ...\n" : "\n", to);
}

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
    if (got > 0)
        warn(stderr, when, file, text, (size_t)got, (size_t)size > shown);
}

static thread_local chatter_file *current; /* the calling thread's file, while it works */
static FILE *cookie, *was;                 /* the stream stdout while files share */

static ssize_t to_current(void *, const char *text, size_t n) {
    if (current && current->f)
        return (ssize_t)fwrite(text, 1, n, current->f);
    return write(STDOUT_FILENO, text, n); /* the memory file: told for the pass */
}

int chatter_begin_shared(void) {
    const int token = chatter_begin();
    cookie_io_functions_t io = {nullptr, to_current, nullptr, nullptr};
    if (token >= 0 && (cookie = fopencookie(nullptr, "w", io)) != nullptr) {
        setvbuf(cookie, nullptr, _IONBF, 0); /* each write on the thread that makes it */
        was = stdout;
        stdout = cookie;
    }
    return token;
}

void chatter_end_shared(int token, const char *when, const char *files) {
    if (cookie) {
        stdout = was;
        fclose(cookie);
        cookie = nullptr;
    }
    chatter_end(token, when, files);
}

void chatter_file_begin(chatter_file *c) {
    c->text = nullptr;
    c->size = 0;
    c->f = open_memstream(&c->text, &c->size);
    current = c;
}

void chatter_file_end(chatter_file *c, FILE *say, const char *when, const char *file) {
    current = nullptr;
    if (!c->f)
        return;
    fclose(c->f);
    c->f = nullptr;
    if (c->size)
        warn(say, when, file, c->text, c->size < 1024 ? c->size : 1024, c->size > 1024);
    free(c->text);
    c->text = nullptr;
}

#else

int chatter_begin(void) {
    return -1;
}

void chatter_end(int, const char *, const char *) {}

int chatter_begin_shared(void) {
    return -1;
}

void chatter_end_shared(int, const char *, const char *) {}

void chatter_file_begin(chatter_file *c) {
    c->f = nullptr;
}

void chatter_file_end(chatter_file *, FILE *, const char *, const char *) {}

#endif
