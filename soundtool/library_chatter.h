// Libraries that print: while the tool calls libsndfile for a file, what the library writes to
// standard output (libsndfile's ALAC encoder prints "compressed frame too big") is caught, so
// that nothing but the report reaches standard output, and told as one warning on standard
// error naming the file.
#pragma once

/* Starts catching standard output. Returns a token for chatter_end, -1 when nothing could be
   caught (standard output is left as it is). */
int chatter_begin(void);

/* Ends what chatter_begin (TOKEN) started: standard output is restored and what was caught
   becomes "align: warning: libsndfile printed, WHILE FILE: TEXT" on standard error. */
void chatter_end(int token, const char *when, const char *file);
