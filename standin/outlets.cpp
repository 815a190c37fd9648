// Outlets: bang outlets made by bangout for their owner; a bang prints `bang`.
#include "standin/internal.h"

#include <mutex>
#include <vector>

namespace {
struct standin_outlet {
    host_object *owner;
};

// Held by bangout while it adds to the list and by outlets_free_owned while it removes from it.
std::mutex outlet_mutex;
std::vector<standin_outlet *> &outlets() {
    static auto *list = new std::vector<standin_outlet *>; /* outlive every owner */
    return *list;
}
} // namespace

extern "C" void *bangout(host_object *owner) {
    standin_outlet *outlet = new standin_outlet{owner};
    std::lock_guard<std::mutex> lock(outlet_mutex);
    outlets().push_back(outlet);
    return outlet;
}

extern "C" void *outlet_bang(void *outlet) {
    require_main_thread("outlet_bang");
    if (outlet)
        standin_line("bang");
    return nullptr;
}

void outlets_free_owned(host_object *owner) {
    std::lock_guard<std::mutex> lock(outlet_mutex);
    std::vector<standin_outlet *> &list = outlets();
    // Goes from the back because erase shifts later entries down: removing index 1 of 3 moves
    // entry 2, already checked, to index 1, so none is skipped when an owner has several outlets.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->owner == owner) {
            delete list[i];
            list.erase(list.begin() + (long)i);
        }
}
