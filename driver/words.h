/* Words of a script line as the host parses a message: integers, decimal numbers, symbols. */
#ifndef CRESTSYNC_DRIVER_WORDS_H
#define CRESTSYNC_DRIVER_WORDS_H

#include "host/max_api.h"

#include <stdint.h>
#include <string>
#include <vector>

/* The blank-separated words of LINE. */
std::vector<std::string> words_split(const std::string &line);

/* 1 when WORD reads whole as a 32-bit integer. */
int word_integer(const char *word, int32_t *value);
/* 1 when WORD reads whole as a decimal number (an integer included). */
int word_decimal(const char *word, double *value);
/* A command's float parameter: a decimal number, or nan, inf, -inf. */
int word_float(const char *word, double *value);
/* The atom of a message word: integer, else float, else symbol. */
host_atom word_atom(const char *word);

#endif
