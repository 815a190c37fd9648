// The driver's session: loads the module once, keeps the current instance of its class, and
// delivers messages to it from the main thread or from several threads at once.
#include "driver/session.h"

#include "driver/module_loader.h"
#include "standin/standin.h"

#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {
int module_loaded;
int held;
host_object *instance;
/* Instances replaced by a later `new`: kept until the session ends, since jobs still queued
 * (while held) may refer to them. */
std::vector<host_object *> retired;

void run_queue_unless_held() {
    if (!held)
        standin_run_queue();
}
} // namespace

int session_load_module(const char *path_or_null, char *err, size_t errlen) {
    standin_init();
    /* CRESTSYNC_DEFER=host: defer runs jobs as the host does (see standin.h). */
    const char *defer_mode = getenv("CRESTSYNC_DEFER");
    if (defer_mode && strcmp(defer_mode, "host") == 0)
        standin_set_defer_mode(STANDIN_DEFER_AS_HOST);
    if (module_loaded)
        return 0;
    char path[4096];
    if (path_or_null)
        snprintf(path, sizeof path, "%s", path_or_null);
    else if (module_default_path(path, sizeof path)) {
        snprintf(err, errlen, "cannot find the module's path");
        return 1;
    }
    module_entry_fn entry;
    if (module_open(path, &entry, err, errlen))
        return 1;
    module_start(entry);
    module_loaded = 1;
    return 0;
}

int session_new_instance(const char *class_name, int32_t argc, host_atom *argv) {
    host_class *c = standin_find_class(gensym("box"), gensym(class_name));
    if (!c)
        return 1;
    host_object *made = standin_instance_new(c, argc, argv);
    if (!made)
        return 2;
    if (instance)
        retired.push_back(instance);
    instance = made;
    return 0;
}

host_object *session_instance(void) {
    return instance;
}

int session_send(const char *selector, int32_t argc, host_atom *argv) {
    if (!instance)
        return 1;
    standin_deliver(instance, gensym(selector), argc, argv);
    run_queue_unless_held();
    return 0;
}

int session_send_threads(int32_t threads, const char *selector, int32_t argc, host_atom *argv) {
    if (!instance)
        return 1;
    host_symbol *s = gensym(selector);
    std::atomic<int> waiting(threads);
    std::vector<std::thread> senders;
    senders.reserve((size_t)threads);
    int started = 0;
    for (int32_t i = 0; i < threads; i++) {
        try {
            senders.emplace_back([&waiting, s, argc, argv]() {
                /* each delivery gets atoms of its own, as from the host's scheduler */
                std::vector<host_atom> atoms(argv, argv + argc);
                waiting--;
                while (waiting.load() > 0)
                    std::this_thread::yield();
                standin_deliver(instance, s, argc, atoms.empty() ? nullptr : atoms.data());
            });
        } catch (const std::system_error &) {
            /* The system gave no more threads: the ones started are let go and joined. */
            waiting -= threads - i;
            break;
        }
        started++;
    }
    for (std::thread &t : senders)
        t.join();
    run_queue_unless_held();
    return started == threads ? 0 : 2;
}

void session_hold(void) {
    held = 1;
}

void session_release(void) {
    held = 0;
    standin_run_queue();
}

void session_end(void) {
    standin_clear_queue();
    for (host_object *old : retired)
        standin_instance_free(old);
    retired.clear();
    standin_instance_free(instance);
    instance = nullptr;
    held = 0;
}
