// The host runtime's allocator (MAXCRT.dll's malloc and free): blocks from the C library,
// tracked one by one (count, bytes outstanding, peak), with an injected failure of the n-th
// allocation. Self-contained so that a Windows build can make it a DLL of its own.
#include "standin/standin.h"

#include <mutex>
#include <stdlib.h>
#include <unordered_map>

namespace {
struct alloc_state {
    std::mutex mutex;
    std::unordered_map<void *, size_t> blocks;
    int64_t bytes = 0;
    int64_t peak = 0;
    int64_t total = 0;
    int64_t bad_frees = 0;
    int32_t fail_countdown = 0;
};

alloc_state &state() {
    static alloc_state s;
    return s;
}
} // namespace

extern "C" void *standin_host_malloc(size_t size) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.total++;
    if (s.fail_countdown > 0 && --s.fail_countdown == 0)
        return nullptr;
    void *block = malloc(size);
    if (!block)
        return nullptr;
    s.blocks[block] = size;
    s.bytes += (int64_t)size;
    if (s.bytes > s.peak)
        s.peak = s.bytes;
    return block;
}

extern "C" void standin_host_free(void *block) {
    if (!block)
        return;
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto found = s.blocks.find(block);
    if (found == s.blocks.end()) {
        s.bad_frees++; /* not ours, or freed twice: left alone */
        return;
    }
    s.bytes -= (int64_t)found->second;
    s.blocks.erase(found);
    free(block);
}

extern "C" int64_t standin_alloc_outstanding(void) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return (int64_t)s.blocks.size();
}

extern "C" int64_t standin_alloc_outstanding_bytes(void) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.bytes;
}

extern "C" int64_t standin_alloc_peak_bytes(void) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.peak;
}

extern "C" int64_t standin_alloc_total(void) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.total;
}

extern "C" int64_t standin_alloc_bad_frees(void) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.bad_frees;
}

extern "C" void standin_fail_alloc(int32_t nth) {
    alloc_state &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fail_countdown = nth > 0 ? nth : 0;
}
