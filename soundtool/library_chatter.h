// Libraries that print: while the tool calls libsndfile for a file, what the library writes to
// standard output (libsndfile's ALAC encoder prints "compressed frame too big") is caught, so
// that nothing but the report reaches standard output, and told as one warning on standard
// error naming the file.
#pragma once

#include <stdio.h>

/* Starts catching standard output. Returns a token for chatter_end, -1 when nothing could be
   caught (standard output is left as it is). */
int chatter_begin(void);

/* Ends what chatter_begin (TOKEN) started: standard output is restored and what was caught
   becomes "align: warning: libsndfile printed, WHILE FILE: TEXT" on standard error. */
void chatter_end(int token, const char *when, const char *file);

/* The same while files are worked on side by side: what is printed through stdout on a thread
   working on a file (between chatter_file_begin and chatter_file_end) is that file's; the
   rest (written to the descriptor itself) is told for FILES at the end. */
int chatter_begin_shared(void);
void chatter_end_shared(int token, const char *when, const char *files);

/* A file's catch on the calling thread, told by chatter_file_end as one warning line on SAY
   (the file's lines, told in its turn). */
struct chatter_file {
    char *text;
    size_t size;
    FILE *f;
};
void chatter_file_begin(chatter_file *c);
void chatter_file_end(chatter_file *c, FILE *say, const char *when, const char *file);
