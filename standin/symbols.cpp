// Interned symbols: one record per text (name text, bound object), alive for the process.
// gensym is safe on any thread.
#include "standin/internal.h"

#include <mutex>
#include <string.h>
#include <string>
#include <unordered_map>

namespace {
std::mutex symbol_mutex;
std::unordered_map<std::string, host_symbol *> &symbol_table() {
    /* never destroyed: symbols live for the life of the process */
    static auto *table = new std::unordered_map<std::string, host_symbol *>;
    return *table;
}
} // namespace

extern "C" host_symbol *gensym(const char *text) {
    if (!text)
        text = "";
    std::lock_guard<std::mutex> lock(symbol_mutex);
    auto &table = symbol_table();
    auto found = table.find(text);
    if (found != table.end())
        return found->second;
    size_t length = strlen(text);
    char *copy = new char[length + 1];
    memcpy(copy, text, length + 1);
    host_symbol *s = new host_symbol;
    s->name = copy;
    s->bound = nullptr;
    table.emplace(std::string(text), s);
    return s;
}
