// File names as the plot (XML) and the JSON report write them: strict UTF-8, every byte that
// is not part of a well-formed sequence and every character the document cannot hold
// replaced, never passed on; and the table's columns, by the names' and the numbers' widths.
#include "soundtool/align_report.h"
#include "soundtool/text_escape.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

namespace {

std::string written(int (*write)(FILE *, const char *), const std::string &text) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    write(f, text.c_str());
    fclose(f);
    std::string out(buffer, size);
    free(buffer);
    return out;
}

const std::string FFFD = "\xEF\xBF\xBD";

TEST(TextEscape, StrictUtf8InXmlAndJson) {
    struct escape_case {
        const char *what;
        std::string text, xml, json;
    } cases[] = {
        {"plain", "hall.wav", "hall.wav", "\"hall.wav\""},
        {"markup", "a&b<c>\"d", "a&amp;b&lt;c&gt;&quot;d", "\"a&b<c>\\\"d\""},
        {"backslashes", "a\\b\\", "a\\b\\", "\"a\\\\b\\\\\""},
        {"U+001F", "a\x1f", "a" + FFFD, "\"a\\u001f\""},
        {"two-byte é", "\xC3\xA9", "\xC3\xA9", "\"\xC3\xA9\""},
        {"overlong slash", "\xC0\xAF", FFFD + FFFD, "\"\\ufffd\\ufffd\""},
        {"overlong three bytes", "\xE0\x80\xAF", FFFD + FFFD + FFFD, "\"\\ufffd\\ufffd\\ufffd\""},
        {"a surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD, "\"\\ufffd\\ufffd\\ufffd\""},
        {"a bad continuation", "\xE2\x28\xA1", FFFD + "(" + FFFD, "\"\\ufffd(\\ufffd\""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD,
         "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"cut short at the end", "a\xE2\x82", "a" + FFFD + FFFD, "\"a\\ufffd\\ufffd\""},
        {"four bytes", "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\""},
        {"U+FFFE", "\xEF\xBF\xBE", FFFD, "\"\xEF\xBF\xBE\""},
        {"C1 control", "\xC2\x85", FFFD, "\"\xC2\x85\""},
    };
    for (const escape_case &c : cases) {
        EXPECT_EQ(written(text_write_xml, c.text), c.xml) << c.what;
        EXPECT_EQ(written(text_write_json, c.text), c.json) << c.what;
    }
}

/* The columns a name takes in the table: characters, not bytes. */
TEST(TextEscape, ColumnsOfNames) {
    struct columns_case {
        const char *what;
        std::string text;
        int columns;
    } cases[] = {
        {"plain", "hall.wav", 8},
        {"accented letters", "K\xC3\xB6ln.wav", 8},
        {"a combining accent", "Ko\xCC\x88ln", 4},
        {"CJK, two columns each", "\xE5\xA4\xA7\xE8\x81\x96.wav", 8},
        {"bytes that are not UTF-8, a column each",
         "a\xFF\xFE"
         "b",
         4},
        {"an emoji", "\xF0\x9F\x8E\xB5", 2},
        {"a wide symbol and an emoji", "\xE2\x98\x95\xF0\x9F\x9A\x80", 4},
        {"Hebrew with its points", "\xD7\xA9\xD6\xB8\xD7\x9C", 2},
        {"an Arabic vowel mark", "\xD8\xA8\xD9\x8E", 1},
        {"a Devanagari virama", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 2},
    };
    for (const columns_case &c : cases)
        EXPECT_EQ(text_columns(c.text.c_str()), c.columns) << c.what;
}

/* Numbers past 8 digits (a file of 100000000 frames or more) widen their column, so that
   they still stand under their headings. */
TEST(TextEscape, TableColumnsPastEightDigits) {
    const report_row rows[2] = {{"long.wav", "aligned/long.wav", 5, 0, 123456789, 2},
                                {"b.wav", "aligned/b.wav", 3, 2, 40, 1}};
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    ASSERT_TRUE(f);
    ASSERT_EQ(report_table(f, rows, 2, 5, nullptr), 0);
    fclose(f);
    EXPECT_EQ(std::string(text), "file          peak     shift     frames  channels\n"
                                 "long.wav         5         0  123456789         2\n"
                                 "b.wav            3         2         40         1\n"
                                 "common peak index: 5\nwrote aligned/long.wav\nwrote "
                                 "aligned/b.wav\n");
    free(text);
}

} // namespace
