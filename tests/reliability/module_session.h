/* Test helper: the module loaded through the driver's session (the host's way), one instance,
 * and the stand-in's output lines collected while the helper lives. Messages are given as
 * script words ("align a b"). Main thread only. */
#ifndef CRESTSYNC_TESTS_RELIABILITY_MODULE_SESSION_H
#define CRESTSYNC_TESTS_RELIABILITY_MODULE_SESSION_H

#include <string>
#include <vector>

struct module_session {
    std::vector<std::string> lines;
    explicit module_session(const char *creation_args = "");
    ~module_session();
    module_session(const module_session &) = delete;
    module_session &operator=(const module_session &) = delete;
    /* Delivers MESSAGE (selector and arguments) to the instance; the queue runs. */
    void send(const std::string &message);
    /* Delivers MESSAGE without running the queue; any thread. */
    void deliver(const std::string &message);
    /* The same message from THREADS threads at once; the queue runs when all are in. */
    void send_threads(int threads, const std::string &message);
};

/* Everything that LINES holds, one line each, for failure messages. */
std::string joined(const std::vector<std::string> &lines);

#endif
