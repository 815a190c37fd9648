// File names as text in documents: XML character data for the plot, JSON strings for the
// report, and the columns a name takes in the table. Any bytes are accepted; what the document
// cannot hold is replaced, never passed on.
#pragma once

#include <stdio.h>

/* Writes TEXT as XML character data: & < > " escaped; bytes that are not UTF-8, control
   characters and the characters XML forbids each become U+FFFD. Returns 0, or nonzero after a
   write error. */
int text_write_xml(FILE *f, const char *text);

/* Writes TEXT as a JSON string, quotes included: " and \ escaped, control characters as
   \u00XX, bytes that are not UTF-8 as \ufffd. Returns 0, or nonzero after a write error. */
int text_write_json(FILE *f, const char *text);

/* The columns TEXT takes on a terminal: a column a character, two for East Asian wide ones,
   none for combining marks, and one for each byte that is not UTF-8. */
int text_columns(const char *text);
