// The module session of the reliability tests, on the driver's own session and word parsing.
#include "tests/reliability/module_session.h"

#include "driver/session.h"
#include "driver/words.h"
#include "standin/standin.h"

#include <gtest/gtest.h>

namespace {
// Starting at 1 skips the selector: "align a b" gives the atoms a and b. A start at or past the
// end gives an empty vector.
std::vector<host_atom> atoms_of(const std::vector<std::string> &words, size_t from) {
    std::vector<host_atom> atoms;
    for (size_t i = from; i < words.size(); i++)
        atoms.push_back(word_atom(words[i].c_str()));
    return atoms;
}

void collect(const char *line, void *ctx) {
    static_cast<std::vector<std::string> *>(ctx)->push_back(line);
}
} // namespace

// Failures are recorded with EXPECT, since gtest's ASSERT macros return from the function and
// cannot be used in a constructor.
module_session::module_session(const char *creation_args) {
    char err[1024] = "";
    EXPECT_EQ(session_load_module(CRESTSYNC_MODULE_FILE, err, sizeof err), 0) << err;
    std::vector<host_atom> atoms = atoms_of(words_split(creation_args), 0);
    EXPECT_EQ(session_new_instance("crestsync~", (int32_t)atoms.size(), atoms.data()), 0);
    // Set last, so lines printed during loading and creation are not collected. The sink holds the
    // address of this object's lines, which copying would not follow.
    standin_set_line_sink(collect, &lines);
}

module_session::~module_session() {
    // Cleared before the session ends, so nothing printed from here on reaches lines. This also
    // drops a sink that a test set in place of collect.
    standin_set_line_sink(nullptr, nullptr);
    session_end();
}

// The message needs at least one word, because words[0] is read as the selector.
void module_session::send(const std::string &message) {
    std::vector<std::string> words = words_split(message);
    std::vector<host_atom> atoms = atoms_of(words, 1);
    session_send(words[0].c_str(), (int32_t)atoms.size(), atoms.data());
}

void module_session::deliver(const std::string &message) {
    std::vector<std::string> words = words_split(message);
    std::vector<host_atom> atoms = atoms_of(words, 1);
    standin_deliver(session_instance(), gensym(words[0].c_str()), (int32_t)atoms.size(),
                    atoms.data());
}

void module_session::send_threads(int threads, const std::string &message) {
    std::vector<std::string> words = words_split(message);
    std::vector<host_atom> atoms = atoms_of(words, 1);
    session_send_threads(threads, words[0].c_str(), (int32_t)atoms.size(), atoms.data());
}

std::string joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &line : lines)
        all += "  " + line + "\n";
    return all;
}
