// The fault table of `crestsync-host align`: one row per fault (its setup, the command, what
// happens while the run waits at a test pause, the exit status, and what must be left on
// disk). Every row checks that the inputs are byte for byte as they were and that no
// temporary is left; the script driver's rows check bounded input. Rows that need root (a
// device node, a small tmpfs, a read-only mount) say why they are skipped without it.
#include "align_harness.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const fixture INPUT_A = {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 2000, {300, 900}};
const fixture INPUT_B = {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1500, {700}};
const std::vector<std::string> INPUTS = {"a.wav", "b.wav"};

/* Root may make device nodes and mount file systems; the rows that need to say so. */
enum need { NEEDS_NOTHING, NEEDS_ROOT };

struct fault_row {
    std::string name;
    need needs;
    /* Prepares DIR beyond the two inputs; false when the row cannot run here. */
    std::function<bool(const std::string &dir)> setup;
    std::vector<std::string> args;
    const char *pause_stage; /* null: no pause */
    /* Acts while the run waits at the pause; returns whether the run is to go on. */
    std::function<bool(const std::string &dir, running &run)> during;
    std::vector<std::string> env;
    std::string stdout_path;
    int status;
    std::string err_has;
    /* What must be left, beyond the inputs being unchanged: "" when all is well. */
    std::function<std::string(const std::string &dir,
                              const std::map<std::string, std::string> &before)>
        left;
    /* Anything else about how the run starts (a limit, standard error elsewhere). */
    std::function<void(run_setup &)> adjust = nullptr;
};

/* Everything under DIR is as it was before the run. */
std::string unchanged(const std::string &dir, const std::map<std::string, std::string> &before) {
    std::map<std::string, std::string> now = snapshot(dir);
    for (const auto &f : before)
        if (!now.count(f.first) || now[f.first] != f.second)
            return f.first + " changed or vanished";
    for (const auto &f : now)
        if (!before.count(f.first))
            return f.first + " was left";
    return "";
}

/* Folder entries (not only files) are as they were too: FIFOs, devices, folders, links. */
std::string same_entries(const std::string &dir, const std::string &want) {
    std::string got = listing(dir);
    return got == want ? "" : dir + " holds \"" + got + "\", not \"" + want + "\"";
}

/* All is as it was, and the output folder holds just ENTRIES. */
std::function<std::string(const std::string &, const std::map<std::string, std::string> &)>
unchanged_holding(const std::string &entries) {
    return [entries](const std::string &d, const std::map<std::string, std::string> &before) {
        std::string u = unchanged(d, before);
        return !u.empty() ? u : same_entries(d + "/out", entries);
    };
}

std::string type_of(const std::string &path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    return S_ISREG(st.st_mode)    ? "file"
           : S_ISDIR(st.st_mode)  ? "folder"
           : S_ISFIFO(st.st_mode) ? "fifo"
           : S_ISLNK(st.st_mode)  ? "link"
           : S_ISCHR(st.st_mode)  ? "device"
                                  : "other";
}

/* Makes the folder PATH if missing and sets (ON) or clears the inode flag FLAG on it; false
   where the file system or the user cannot. */
bool folder_flag(const std::string &path, int flag, int on) {
    mkdir(path.c_str(), 0777);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return done;
}

/* A mono 16-bit WAV of 20 frames of silence. */
void write_wav_silence(const std::string &path) {
    SF_INFO info = {};
    info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    short zeros[20] = {0};
    sf_writef_short(sf, zeros, 20);
    sf_close(sf);
}

bool make_old_outputs(const std::string &dir) {
    mkdir((dir + "/out").c_str(), 0777);
    spit(dir + "/out/a.wav", "old a");
    spit(dir + "/out/b.wav", "old b");
    return true;
}

/* A small tmpfs on DIR/out, or false where mounting is not allowed. */
/* A process of its own that holds a write lease on PATH (as Samba's oplocks and NFS
   delegations do) and lets it go when a reader's open asks it to, or after 10 s. Returns once
   the lease is held. */
bool hold_write_lease(const std::string &path) {
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        static int fd;
        fd = open(path.c_str(), O_RDWR);
        signal(SIGIO, [](int) {
            fcntl(fd, F_SETLEASE, F_UNLCK);
            _exit(0);
        });
        const char held = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 1 : 0;
        (void)!write(ready[1], &held, 1);
        if (held)
            sleep(10);
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    const bool ok = pid > 0 && read(ready[0], &held, 1) == 1 && held;
    close(ready[0]);
    return ok;
}

bool mount_small(const std::string &dir, const char *options) {
    mkdir((dir + "/out").c_str(), 0777);
    return mount("tmpfs", (dir + "/out").c_str(), "tmpfs", 0, options) == 0;
}

/* The files NAMES (under the run's folder) that a plain run of ARGS writes, from a reference
   run in a folder of its own. */
std::map<std::string, std::string> reference_files(const std::vector<std::string> &args,
                                                   const std::vector<std::string> &names) {
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    run_result r = run_align(dir, args);
    EXPECT_EQ(r.status, 0) << describe(r);
    std::map<std::string, std::string> files;
    for (const std::string &n : names)
        files[n] = slurp(dir + "/" + n);
    return files;
}

/* The outputs that a plain run of ARGS writes into out/. */
std::map<std::string, std::string> reference_outputs(const std::vector<std::string> &args) {
    std::map<std::string, std::string> files = reference_files(args, {"out/a.wav", "out/b.wav"});
    return {{"a.wav", files["out/a.wav"]}, {"b.wav", files["out/b.wav"]}};
}

/* Waits until process PID sleeps in the kernel in a function whose name has WHAT (its
   /proc wchan), or gives up after a minute. */
bool sleeps_in(pid_t pid, const char *what) {
    for (int tries = 0; tries < 30000; tries++) {
        if (slurp("/proc/" + std::to_string(pid) + "/wchan").find(what) != std::string::npos)
            return true;
        usleep(2000);
    }
    return false;
}

/* Waits until process PID waits for a file lock (a "->" line of /proc/locks). */
bool waits_for_lock(pid_t pid) {
    const std::string mark = " " + std::to_string(pid) + " ";
    for (int tries = 0; tries < 30000; tries++) {
        std::string locks = slurp("/proc/locks");
        for (size_t at = 0; at < locks.size();) {
            size_t end = locks.find('\n', at);
            std::string line = locks.substr(at, end - at);
            if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos)
                return true;
            at = end == std::string::npos ? locks.size() : end + 1;
        }
        usleep(2000);
    }
    return false;
}

/* Sets or clears the immutable flag of the folder DIR; false where the file system has none. */
bool set_immutable(const std::string &dir, bool on) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return done;
}

/* The hidden names in DIR. */
std::vector<std::string> hidden_in(const std::string &dir) {
    std::vector<std::string> names;
    std::string all = listing(dir) + " ";
    for (size_t at = 0; (at = all.find(".crestsync-", at)) != std::string::npos;) {
        size_t end = all.find(' ', at);
        names.push_back(all.substr(at, end - at));
        at = end;
    }
    return names;
}

/* "" when both old outputs are kept under hidden names in DIR/out (which are removed);
   otherwise what is there. */
std::string old_outputs_kept_hidden(const std::string &dir) {
    std::string kept;
    for (const std::string &h : hidden_in(dir + "/out")) {
        kept += slurp(dir + "/out/" + h) + ";";
        unlink((dir + "/out/" + h).c_str());
    }
    return kept.find("old a") != std::string::npos && kept.find("old b") != std::string::npos
               ? std::string()
               : "the old outputs are not kept under hidden names: " + kept;
}

std::vector<fault_row> rows() {
    std::vector<fault_row> t;
    auto none = [](const std::string &) { return true; };
    const std::vector<std::string> plain = {"-o", "out", "a.wav", "b.wav"};
    const std::vector<std::string> forced = {"-f", "-o", "out", "a.wav", "b.wav"};

    /* 1. Only regular files are replaced, nothing is written through anything else. */
    /* A special file at PLACE (a path in the run's folder), made by MAKE; refused, and left
       as it was, the only thing in its folder. */
    auto special_at = [&t](const char *name, need needs, const std::string &place, const char *type,
                           std::function<int(const std::string &)> make,
                           const std::vector<std::string> &args) {
        t.push_back(
            {name,
             needs,
             [place, make](const std::string &d) {
                 mkdir((d + "/out").c_str(), 0777);
                 return make(d + "/" + place) == 0;
             },
             args,
             nullptr,
             nullptr,
             {},
             "",
             2,
             "align: " + place + " is not a regular file",
             [place, type](const std::string &d, const std::map<std::string, std::string> &) {
                 const bool in_out = place.rfind("out/", 0) == 0;
                 return type_of(d + "/" + place) == type
                            ? same_entries(d + "/out", in_out ? place.substr(4) : "")
                            : std::string("the ") + type + " was replaced";
             }});
    };
    auto fifo = [](const std::string &p) { return mkfifo(p.c_str(), 0666); };
    auto device = [](const std::string &p) {
        return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3));
    };
    special_at("FIFO at an output", NEEDS_NOTHING, "out/b.wav", "fifo", fifo, plain);
    special_at("FIFO at an output, forced", NEEDS_NOTHING, "out/a.wav", "fifo", fifo, forced);
    special_at("device node at an output, forced", NEEDS_ROOT, "out/a.wav", "device", device,
               forced);
    special_at("FIFO as the plot, forced", NEEDS_NOTHING, "p.svg", "fifo", fifo,
               {"-f", "-o", "out", "--plot", "p.svg", "a.wav", "b.wav"});
    t.push_back({"folder in place of the later output, forced",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     make_old_outputs(d);
                     unlink((d + "/out/b.wav").c_str());
                     return mkdir((d + "/out/b.wav").c_str(), 0777) == 0;
                 },
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: out/b.wav is not a regular file",
                 unchanged_holding("a.wav b.wav")});
    t.push_back({"a link at an output is replaced, its target left alone",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     spit(d + "/target", "kept");
                     mkdir((d + "/out").c_str(), 0777);
                     return symlink("../target", (d + "/out/a.wav").c_str()) == 0;
                 },
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/target") == "kept" && type_of(d + "/out/a.wav") == "file"
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "the link's target was written, or the link kept";
                 }});

    /* 4. Clashes by identity, however spelled, also before the files exist. */
    t.push_back({"plot spelled as an output",
                 NEEDS_NOTHING,
                 none,
                 {"-o", "out", "--plot", "out/../out/a.wav", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "a.wav and out/../out/a.wav would both be written to out/../out/a.wav",
                 unchanged});
    t.push_back({"plot spelled as an output in an existing folder",
                 NEEDS_NOTHING,
                 [](const std::string &d) { return mkdir((d + "/o").c_str(), 0777) == 0; },
                 {"-o", "o", "--plot", "./o//b.wav", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "b.wav and ./o//b.wav would both be written",
                 unchanged});

    /* 2. No overwrite without --force at any moment. */
    t.push_back({"a file appears under an output name during the run",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     spit(d + "/out/b.wav", "intruder");
                     return true;
                 },
                 {},
                 "",
                 2,
                 "align: out/b.wav appeared while the files were aligned",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/b.wav") == "intruder"
                                ? same_entries(d + "/out", "b.wav")
                                : "the file that appeared was replaced";
                 }});
    t.push_back({"a folder appears under an output name during a forced run",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 "written",
                 [](const std::string &d, running &) {
                     unlink((d + "/out/b.wav").c_str());
                     mkdir((d + "/out/b.wav").c_str(), 0777);
                     return true;
                 },
                 {},
                 "",
                 2,
                 "align: out/b.wav is not a regular file",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/a.wav") == "old a" &&
                                    type_of(d + "/out/b.wav") == "folder"
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "the old output or the folder was not kept";
                 }});

    /* 5. Two runs into one folder: the one that places first wins, the other leaves nothing. */
    t.push_back({"two runs into one folder",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     run_result second = run_align(d, {"-o", "out", "a.wav", "b.wav", "-m"});
                     EXPECT_EQ(second.status, 0) << describe(second);
                     return true;
                 },
                 {},
                 "",
                 2,
                 "align: out/a.wav appeared while the files were aligned",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     std::map<std::string, std::string> want =
                         reference_outputs({"-o", "out", "-m", "a.wav", "b.wav"});
                     if (slurp(d + "/out/a.wav") != want["a.wav"] ||
                         slurp(d + "/out/b.wav") != want["b.wav"])
                         return std::string("the outputs are not the second run's");
                     return same_entries(d + "/out", "a.wav b.wav");
                 }});

    /* 6. Signals during the write phase undo the run, with either kind of temporary. */
    const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
    const char *STAGES[] = {"aligned", "written", "placed"};
    for (int sig : SIGNALS) {
        for (const char *stage : STAGES) {
            for (int named = 0; named < 2; named++) {
                for (int force = 0; force < 2; force++) {
                    t.push_back(
                        {std::string(strsignal(sig)) + " at " + stage +
                             (named ? ", named temporaries" : "") +
                             (force ? ", forced over old outputs" : ""),
                         NEEDS_NOTHING,
                         force ? std::function<bool(const std::string &)>(make_old_outputs) : none,
                         force ? forced : plain, stage,
                         [sig](const std::string &, running &run) {
                             kill(run.pid, sig);
                             return false;
                         },
                         named ? std::vector<std::string>{"CRESTSYNC_TEST_TEMPORARIES=named"}
                               : std::vector<std::string>{},
                         "", 128 + sig, "", unchanged});
                }
            }
        }
    }

    /* Other signals that end a process by default are undone the same way. */
    const int OTHER_SIGNALS[] = {SIGQUIT, SIGUSR1, SIGALRM, SIGSTKFLT, SIGRTMIN, SIGRTMAX};
    for (int sig : OTHER_SIGNALS) {
        for (int named = 0; named < 2; named++) {
            t.push_back({std::string(strsignal(sig)) + " at placed, forced over old outputs" +
                             (named ? ", named temporaries" : ""),
                         NEEDS_NOTHING, make_old_outputs, forced, "placed",
                         [sig](const std::string &, running &run) {
                             kill(run.pid, sig);
                             return false;
                         },
                         named ? std::vector<std::string>{"CRESTSYNC_TEST_TEMPORARIES=named"}
                               : std::vector<std::string>{},
                         "", 128 + sig, "", unchanged});
        }
    }
    t.push_back({"a placed output moved away, then a signal",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 "placed",
                 [](const std::string &d, running &run) {
                     rename((d + "/out/a.wav").c_str(), (d + "/moved.wav").c_str());
                     kill(run.pid, SIGTERM);
                     return false;
                 },
                 {},
                 "",
                 128 + SIGTERM,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     unlink((d + "/moved.wav").c_str());
                     return slurp(d + "/out/a.wav") == "old a" && slurp(d + "/out/b.wav") == "old b"
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "an old output was not put back";
                 }});
    /* A run that made the output folder fails while another run, whose unnamed temporaries do
       not show in it, still works there: the other run still places its files. */
    t.push_back({"a run fails and takes away the folder another run works in",
                 NEEDS_NOTHING,
                 none,
                 {"-o", "out", "a.wav"},
                 "aligned",
                 [](const std::string &d, running &first) {
                     /* A FIFO of its own: the first run still waits on the row's. */
                     pause_point second_pause = pause_at(d, "written", ".pause2");
                     run_setup setup;
                     setup.dir = d;
                     setup.env = {second_pause.env};
                     running second = run_start(setup, {"-o", "out", "b.wav"});
                     EXPECT_TRUE(pause_reached(second_pause));
                     kill(first.pid, SIGTERM);
                     siginfo_t info;
                     waitid(P_PID, first.pid, &info, WEXITED | WNOWAIT);
                     pause_release(second_pause);
                     run_result r = run_wait(second);
                     EXPECT_EQ(r.status, 0) << describe(r);
                     unlink(second_pause.fifo.c_str());
                     return false;
                 },
                 {},
                 "",
                 128 + SIGTERM,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return same_entries(d + "/out", "b.wav");
                 }});

    /* While the files wait under their final names, the user puts a file of their own over
       one of them and the run then fails: the user's file stays. */
    t.push_back({"the user replaces a placed output, then the run fails",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 "placed",
                 [](const std::string &d, running &) {
                     spit(d + "/out/users", "users");
                     rename((d + "/out/users").c_str(), (d + "/out/a.wav").c_str());
                     return true;
                 },
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/a.wav") == "users" && slurp(d + "/out/b.wav") == "old b"
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "the user's file or an old output was lost";
                 }});
    t.push_back({"the output folder is replaced during the run, then the run fails",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     rename((d + "/out").c_str(), (d + "/moved").c_str());
                     mkdir((d + "/out").c_str(), 0777); /* the user's, empty */
                     return true;
                 },
                 {},
                 "/dev/full",
                 2,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return type_of(d + "/out") == "folder" ? same_entries(d + "/out", "")
                                                            : "the user's new folder was removed";
                 }});
    t.push_back(
        {"a link to a device as the plot, forced",
         NEEDS_NOTHING,
         [](const std::string &d) { return symlink("/dev/null", (d + "/p.svg").c_str()) == 0; },
         {"-f", "-o", "out", "-p", "p.svg", "a.wav", "b.wav"},
         nullptr,
         nullptr,
         {},
         "",
         2,
         "align: p.svg is a link to something that is not a regular file",
         unchanged});
    /* Standard output goes to a file here, so /proc/self/fd/1 is a link to a regular file:
       /dev/stdout as it is then, which is the system's. */
    t.push_back({"a link to a process's open file as the plot, forced",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     return symlink("/proc/self/fd/1", (d + "/p.svg").c_str()) == 0;
                 },
                 {"-f", "-o", "out", "-p", "p.svg", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: p.svg is a link to a process's open file, not a file of its own",
                 unchanged});
    t.push_back({"a link to such a link as the plot, forced",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     return symlink("/proc/self/fd/1", (d + "/l2").c_str()) == 0 &&
                            symlink("l2", (d + "/p.svg").c_str()) == 0;
                 },
                 {"-f", "-o", "out", "-p", "p.svg", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: p.svg is a link to a process's open file, not a file of its own",
                 unchanged});
    t.push_back({"the plot in /proc, forced",
                 NEEDS_NOTHING,
                 none,
                 {"-f", "-o", "out", "-p", "/proc/self/fd/1", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write into the folder /proc/self/fd: it is in /proc",
                 unchanged});
    t.push_back({"the same put in an output's place while the files are aligned, forced",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 "written",
                 [](const std::string &d, running &) {
                     unlink((d + "/out/a.wav").c_str());
                     return symlink("/proc/self/fd/1", (d + "/out/a.wav").c_str()) == 0;
                 },
                 {},
                 "",
                 2,
                 "align: out/a.wav is not a regular file; it is left as it is",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return type_of(d + "/out/a.wav") == "link" ? std::string()
                                                                : "the link was replaced";
                 }});
    /* A folder that takes new names but lets none go (ext4's and XFS's flag, set by root):
       refused before a probe's file or an output is made there. */
    t.push_back({"an append-only output folder",
                 NEEDS_ROOT,
                 [](const std::string &d) { return folder_flag(d + "/out", FS_APPEND_FL, 1); },
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write into the folder out: it is append-only (chattr +a)",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     folder_flag(d + "/out", FS_APPEND_FL, 0);
                     return same_entries(d + "/out", "");
                 }});
    t.push_back({"an output folder to make in an append-only folder",
                 NEEDS_ROOT,
                 [](const std::string &d) { return folder_flag(d + "/p", FS_APPEND_FL, 1); },
                 {"-o", "p/o", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot make the folder p/o: the folder it would be made in is append-only",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     folder_flag(d + "/p", FS_APPEND_FL, 0);
                     return same_entries(d + "/p", "");
                 }});
    t.push_back({"the test pause naming an input, not a FIFO",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 nullptr,
                 nullptr,
                 {"CRESTSYNC_TEST_PAUSE=aligned:a.wav"},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return type_of(d + "/out/a.wav") == "file" ? std::string() : "no output";
                 }});
    t.push_back({"a file-size limit below an output, forced over old outputs",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "File too large",
                 unchanged,
                 [](run_setup &s) { s.file_size_limit = 8192; }});
    /* An extensible W64 output grows by 24 bytes once libsndfile has written it plain (its fmt
       chunk widened): a file-size limit between the two sizes is said as the system says it. */
    auto extensible_w64 = [](const std::string &d) {
        write_fixture(d, {"x.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 2, 1200, {1000, 900}});
        make_w64_extensible(
            d + "/x.w64", 0x3, 20,
            std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14));
        return true;
    };
    const std::vector<std::string> with_w64 = {"-o", "out", "x.w64", "b.wav"};
    std::string w64_dir = fresh_dir();
    write_fixture(w64_dir, INPUT_B);
    extensible_w64(w64_dir);
    EXPECT_EQ(run_align(w64_dir, with_w64).status, 0);
    const long widened = (long)slurp(w64_dir + "/out/x.w64").size();
    t.push_back({"an extensible W64 output's wider header past a file-size limit",
                 NEEDS_NOTHING,
                 extensible_w64,
                 with_w64,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write out/x.w64: File too large\n",
                 unchanged,
                 [widened](run_setup &s) { s.file_size_limit = widened - 12; }});
    t.push_back({"a warning that standard error cannot take",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     write_wav_silence(d + "/quiet.wav");
                     return true;
                 },
                 {"-o", "out", "a.wav", "quiet.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "",
                 unchanged,
                 [](run_setup &s) { s.stderr_path = "/dev/full"; }});

    /* Temporaries' names fit wherever the final name does. */
    std::string long_name = std::string(246, 'n') + ".wav";
    for (int named = 0; named < 2; named++) {
        t.push_back({named ? "a 250-character name, named temporaries" : "a 250-character name",
                     NEEDS_NOTHING,
                     [long_name](const std::string &d) {
                         return rename((d + "/a.wav").c_str(), (d + "/" + long_name).c_str()) ==
                                    0 &&
                                link((d + "/" + long_name).c_str(), (d + "/a.wav").c_str()) == 0;
                     },
                     {"-f", "-o", "out", long_name, "b.wav"},
                     nullptr,
                     nullptr,
                     named ? std::vector<std::string>{"CRESTSYNC_TEST_TEMPORARIES=named"}
                           : std::vector<std::string>{},
                     "",
                     0,
                     "",
                     [long_name](const std::string &d, const std::map<std::string, std::string> &) {
                         return same_entries(d + "/out", "b.wav " + long_name);
                     }});
    }

    /* 7. Failures that are reported, never a silent success. */
    t.push_back(
        {"a full disk, forced over an old output",
         NEEDS_ROOT,
         [](const std::string &d) {
             write_fixture(d, {"big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 100000, {10, 20}});
             if (!mount_small(d, "size=256k"))
                 return false;
             spit(d + "/out/b.wav", "old b");
             return true;
         },
         {"-f", "-o", "out", "big.wav", "b.wav"},
         nullptr,
         nullptr,
         {},
         "",
         2,
         "align: cannot write out/big.wav",
         unchanged_holding("b.wav")});
    t.push_back({"a read-only folder",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     if (!mount_small(d, "size=1m"))
                         return false;
                     spit(d + "/out/a.wav", "old a");
                     return mount("tmpfs", (d + "/out").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                  "size=1m") == 0;
                 },
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write into the folder out: Read-only file system",
                 unchanged});
    t.push_back({"a folder the user may not write",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     mkdir((d + "/out").c_str(), 0555);
                     return geteuid() != 0; /* root writes anyway: the mount row covers it */
                 },
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write into the folder out: Permission denied",
                 unchanged});
    t.push_back({"standard output on a full device",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report: No space left on device",
                 unchanged});
    t.push_back({"standard output a closed pipe",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "closed-pipe",
                 2,
                 "align: cannot write the report: Broken pipe",
                 unchanged});
    t.push_back({"the output folder cannot be made",
                 NEEDS_NOTHING,
                 none,
                 {"-o", "no/such/out", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot make the folder no/such/out: No such file or directory",
                 unchanged});
    t.push_back({"an input that is a FIFO with no writer",
                 NEEDS_NOTHING,
                 [](const std::string &d) { return mkfifo((d + "/c.wav").c_str(), 0666) == 0; },
                 {"-o", "out", "a.wav", "c.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot read c.wav: it is not a regular file",
                 unchanged});
    /* A FIFO input is refused by its type, never opened: a writer waiting on it still waits
       (an open would let it through, to die of SIGPIPE). */
    auto writer = std::make_shared<pid_t>(-1);
    t.push_back({"an input that is a FIFO with a writer waiting on it",
                 NEEDS_NOTHING,
                 [writer](const std::string &d) {
                     const std::string fifo = d + "/c.wav";
                     if (mkfifo(fifo.c_str(), 0666) != 0)
                         return false;
                     *writer = fork();
                     if (*writer == 0) {
                         const int fd = open(fifo.c_str(), O_WRONLY);
                         _exit(fd >= 0 && write(fd, "data", 4) == 4 ? 0 : 1);
                     }
                     if (*writer > 0 && sleeps_in(*writer, "wait_for_partner"))
                         return true;
                     if (*writer > 0) { /* not seen waiting: the row cannot run here */
                         kill(*writer, SIGKILL);
                         waitpid(*writer, nullptr, 0);
                     }
                     return false;
                 },
                 {"-o", "out", "a.wav", "c.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot read c.wav: it is not a regular file",
                 [writer](const std::string &d, const std::map<std::string, std::string> &before) {
                     const pid_t pid = *writer;
                     int status = 0;
                     const bool gone = waitpid(pid, &status, WNOHANG) == pid;
                     const bool waits = !gone && slurp("/proc/" + std::to_string(pid) + "/wchan") ==
                                                     "wait_for_partner";
                     if (!gone) {
                         kill(pid, SIGKILL);
                         waitpid(pid, &status, 0);
                     }
                     return waits ? unchanged(d, before)
                                  : "the writer was let through" +
                                        std::string(gone && WIFSIGNALED(status)
                                                        ? ", and killed by signal " +
                                                              std::to_string(WTERMSIG(status))
                                                        : "");
                 }});
    /* A FIFO or another file put in an input's place between the look at its type and its
       opening (the shim): the file looked at is what is opened, through the look, so the FIFO
       is never opened nor waited on, and the other file is not read. */
    const struct {
        const char *what;
        bool fifo;
    } swaps[] = {{"a FIFO", true}, {"another file", false}};
    for (const auto &swap : swaps) {
        std::vector<std::string> env = shim_env("swap-input");
        env.push_back("CRESTSYNC_SHIM_SWAP=c.wav");
        const bool fifo = swap.fifo;
        t.push_back({std::string(swap.what) + " put in an input's place as it is opened",
                     NEEDS_NOTHING,
                     [fifo](const std::string &d) {
                         spit(d + "/c.wav", slurp(d + "/b.wav"));
                         if (!fifo)
                             spit(d + "/c.wav.swap", slurp(d + "/a.wav"));
                         return fifo ? mkfifo((d + "/c.wav.swap").c_str(), 0666) == 0 : true;
                     },
                     {"-o", "out", "a.wav", "c.wav"},
                     nullptr,
                     nullptr,
                     env,
                     "",
                     0,
                     "",
                     [fifo](const std::string &d, const std::map<std::string, std::string> &) {
                         if (type_of(d + "/c.wav") != (fifo ? "fifo" : "file") ||
                             exists(d + "/c.wav.swap"))
                             return std::string("c.wav was not swapped");
                         /* b.wav's samples, of the file looked at, not a.wav's */
                         if (read_sound(d + "/out/c.wav").info.frames != 1500)
                             return std::string("out/c.wav is not the file looked at");
                         return same_entries(d + "/out", "a.wav c.wav");
                     }});
    }
    /* The run reopens a removed output folder only as one it makes itself, and never replaces
       an input, whatever took the output names meanwhile. */
    for (int named = 0; named < 2; named++) {
        t.push_back({std::string("the output folder replaced by a link to the inputs' folder, "
                                 "forced") +
                         (named ? ", named temporaries" : ""),
                     NEEDS_NOTHING, none, forced, "written",
                     [](const std::string &d, running &) {
                         EXPECT_EQ(system(("rm -rf '" + d + "/out'").c_str()), 0);
                         EXPECT_EQ(symlink(".", (d + "/out").c_str()), 0);
                         return true;
                     },
                     named ? std::vector<std::string>{"CRESTSYNC_TEST_TEMPORARIES=named"}
                           : std::vector<std::string>{},
                     "", 2,
                     "align: the folder out was removed while the files were aligned and "
                     "something else has taken its name",
                     [](const std::string &d, const std::map<std::string, std::string> &) {
                         std::string kind = type_of(d + "/out");
                         unlink((d + "/out").c_str());
                         return kind == "link" ? "" : "the link became a " + kind;
                     }});
    }
    /* An input put under an output name while the run works, by a hard link or a symbolic
       one: refused at placing, never exchanged away. */
    for (int symbolic = 0; symbolic < 2; symbolic++)
        t.push_back({symbolic ? "a symbolic link to an input put under an output name during a "
                                "forced run"
                              : "an input linked under an output name during a forced run",
                     NEEDS_NOTHING,
                     make_old_outputs,
                     forced,
                     "written",
                     [symbolic](const std::string &d, running &) {
                         unlink((d + "/out/a.wav").c_str());
                         EXPECT_EQ(symbolic
                                       ? symlink("../a.wav", (d + "/out/a.wav").c_str())
                                       : link((d + "/a.wav").c_str(), (d + "/out/a.wav").c_str()),
                                   0);
                         return true;
                     },
                     {},
                     "",
                     2,
                     "align: refusing to write out/a.wav: it is the input a.wav",
                     [symbolic](const std::string &d, const std::map<std::string, std::string> &) {
                         struct stat in, out;
                         stat((d + "/a.wav").c_str(), &in);
                         stat((d + "/out/a.wav").c_str(), &out);
                         const bool kept = symbolic ? type_of(d + "/out/a.wav") == "link"
                                                    : in.st_ino == out.st_ino;
                         return kept && slurp(d + "/out/b.wav") == "old b"
                                    ? same_entries(d + "/out", "a.wav b.wav")
                                    : "the input's link or an old output was replaced";
                     }});
    /* An input named through an overlay mount, its output folder one of the overlay's: the
       lower, where the very file is (the overlay shows it under a device of its own, the lower
       file's inode), or the upper, which holds the input's data once they were written
       through the mount (under another inode still shown as the lower one). */
    for (int upper = 0; upper < 2; upper++)
        t.push_back(
            {upper ? "an input written through an overlay, the output its upper folder, "
                     "forced"
                   : "an input through an overlay, the output its lower folder, forced",
             NEEDS_ROOT,
             [upper](const std::string &d) {
                 for (const char *sub : {"/lower", "/upper", "/work", "/merged"})
                     mkdir((d + sub).c_str(), 0777);
                 spit(d + "/lower/a.wav", slurp(d + "/a.wav"));
                 spit(d + "/lower/b.wav", slurp(d + "/b.wav"));
                 const std::string options =
                     "lowerdir=" + d + "/lower,upperdir=" + d + "/upper,workdir=" + d + "/work";
                 if (mount("overlay", (d + "/merged").c_str(), "overlay", 0, options.c_str()) != 0)
                     return false;
                 if (upper) /* copied up */
                     spit(d + "/merged/a.wav", slurp(d + "/a.wav"));
                 return true;
             },
             {"-f", "-o", upper ? "upper" : "lower", "merged/a.wav", "merged/b.wav"},
             nullptr,
             nullptr,
             {},
             "",
             2,
             upper ? "align: refusing to write upper/a.wav: it is the input merged/a.wav"
                   : "align: refusing to write lower/a.wav: it is the input merged/a.wav",
             [upper](const std::string &d, const std::map<std::string, std::string> &) {
                 const std::string kept = slurp(d + (upper ? "/upper/a.wav" : "/lower/a.wav"));
                 umount2((d + "/merged").c_str(), MNT_DETACH);
                 return kept == slurp(d + "/a.wav") ? std::string()
                                                    : "the input behind the overlay was replaced";
             }});
    /* A copy of an input on another file system with the same inode, size and times (two
       fresh tmpfs mounts number their files alike): another file, replaced as asked. */
    t.push_back({"a copy of an input on another file system under the same inode, forced",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     struct stat one, two;
                     for (const char *sub : {"/one", "/two"}) {
                         mkdir((d + sub).c_str(), 0777);
                         if (mount("tmpfs", (d + sub).c_str(), "tmpfs", 0, "size=1m") != 0)
                             return false;
                         spit(d + sub + "/a.wav", slurp(d + "/a.wav"));
                         spit(d + sub + "/b.wav", slurp(d + "/b.wav"));
                     }
                     const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                     for (const char *f : {"/one/a.wav", "/two/a.wav", "/one/b.wav", "/two/b.wav"})
                         utimensat(AT_FDCWD, (d + f).c_str(), times, 0);
                     return stat((d + "/one/b.wav").c_str(), &one) == 0 &&
                            stat((d + "/two/b.wav").c_str(), &two) == 0 && one.st_ino == two.st_ino;
                 },
                 {"-f", "-o", "two", "one/a.wav", "one/b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     /* a.wav is delayed: its output differs from it */
                     const bool replaced = slurp(d + "/two/a.wav") != slurp(d + "/one/a.wav");
                     umount2((d + "/one").c_str(), MNT_DETACH);
                     umount2((d + "/two").c_str(), MNT_DETACH);
                     return replaced ? std::string() : "the copy was not replaced";
                 }});
    /* An undo that cannot put an old file back after a signal says so, as the normal path
       does: which old file is kept under which name. */
    t.push_back({"SIGTERM at placed in a folder that turned read-only, forced over old outputs",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     make_old_outputs(d);
                     /* Root writes into any folder: the immutable flag stops it (where the
                        file system has it). */
                     return geteuid() != 0 || set_immutable(d + "/out", false);
                 },
                 forced,
                 "placed",
                 [](const std::string &d, running &run) {
                     if (geteuid() == 0)
                         EXPECT_TRUE(set_immutable(d + "/out", true));
                     else
                         chmod((d + "/out").c_str(), 0555);
                     kill(run.pid, SIGTERM);
                     return false;
                 },
                 {},
                 "",
                 128 + SIGTERM,
                 "align: cannot put back the old out/a.wav (",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     if (geteuid() == 0)
                         set_immutable(d + "/out", false);
                     else
                         chmod((d + "/out").c_str(), 0777);
                     return old_outputs_kept_hidden(d);
                 }});
    /* And one that cannot remove the new outputs it placed, after a signal or a report that
       failed: it names each one left. */
    for (bool signalled : {true, false})
        t.push_back({signalled ? "SIGTERM at placed in a folder that turned read-only, new outputs"
                               : "the report fails after placed in a folder that turned read-only",
                     NEEDS_NOTHING,
                     [](const std::string &d) {
                         mkdir((d + "/out").c_str(), 0777);
                         return geteuid() != 0 || set_immutable(d + "/out", false);
                     },
                     plain,
                     "placed",
                     [signalled](const std::string &d, running &run) {
                         if (geteuid() == 0)
                             EXPECT_TRUE(set_immutable(d + "/out", true));
                         else
                             chmod((d + "/out").c_str(), 0555);
                         if (signalled)
                             kill(run.pid, SIGTERM);
                         return !signalled;
                     },
                     {},
                     signalled ? "" : "/dev/full",
                     signalled ? 128 + SIGTERM : 2,
                     signalled
                         ? "align: cannot remove the new out/a.wav ("
                         : "align: cannot write the report: No space left on device; the files "
                           "named above could not be removed\n",
                     [](const std::string &d, const std::map<std::string, std::string> &) {
                         if (geteuid() == 0)
                             set_immutable(d + "/out", false);
                         else
                             chmod((d + "/out").c_str(), 0777);
                         const std::string left = same_entries(d + "/out", "a.wav b.wav");
                         unlink((d + "/out/a.wav").c_str());
                         unlink((d + "/out/b.wav").c_str());
                         return left;
                     }});
    /* A run that waits for the folder's lock while the run holding it fails and removes the
       folder: the waiting run makes the folder again and places its files there. */
    auto second = std::make_shared<running>();
    t.push_back({"a second run waits for the lock; the first fails and removes the folder",
                 NEEDS_NOTHING,
                 none,
                 {"-o", "out", "a.wav"},
                 "placed",
                 [second](const std::string &d, running &) {
                     run_setup setup;
                     setup.dir = d;
                     *second = run_start(setup, {"-o", "out", "b.wav"});
                     EXPECT_TRUE(waits_for_lock(second->pid)) << "the second run never waited";
                     return true;
                 },
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report",
                 [second](const std::string &d, const std::map<std::string, std::string> &) {
                     run_result r = run_wait(*second);
                     EXPECT_EQ(r.status, 0) << describe(r);
                     return same_entries(d + "/out", "b.wav");
                 }});

    /* The same, and the second run fails on its report too: the folder it made again is its
       own, and goes with it. */
    auto third = std::make_shared<running>();
    t.push_back({"the run that made the folder again fails on its report",
                 NEEDS_NOTHING,
                 none,
                 {"-o", "out", "a.wav"},
                 "placed",
                 [third](const std::string &d, running &) {
                     run_setup setup;
                     setup.dir = d;
                     setup.stdout_path = "/dev/full";
                     *third = run_start(setup, {"-o", "out", "b.wav"});
                     EXPECT_TRUE(waits_for_lock(third->pid)) << "the second run never waited";
                     return true;
                 },
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report",
                 [third](const std::string &d, const std::map<std::string, std::string> &before) {
                     run_result r = run_wait(*third);
                     EXPECT_EQ(r.status, 2) << describe(r);
                     return unchanged(d, before);
                 }});

    /* Every output's header is read back: one that lost its last bytes (the test hook) no
       longer gives its frames, and the run fails. */
    t.push_back({"an output that lost its last bytes",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 nullptr,
                 nullptr,
                 {"CRESTSYNC_TEST_LOSE_LAST_BYTES=1"},
                 "",
                 2,
                 "align: cannot write out/a.wav in its own format: libsndfile did not write its "
                 "samples unchanged (its header says",
                 unchanged});

    /* Cases that a mutation round found the table without. */
    t.push_back({"a file appears under an output name during the run, named temporaries",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     spit(d + "/out/b.wav", "intruder");
                     return true;
                 },
                 {"CRESTSYNC_TEST_TEMPORARIES=named"},
                 "",
                 2,
                 "align: out/b.wav appeared while the files were aligned",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/b.wav") == "intruder"
                                ? same_entries(d + "/out", "b.wav")
                                : "the file that appeared was replaced";
                 }});
    t.push_back({"the user replaces a placed new output, then the run fails",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "placed",
                 [](const std::string &d, running &) {
                     spit(d + "/out/users", "users");
                     rename((d + "/out/users").c_str(), (d + "/out/a.wav").c_str());
                     return true;
                 },
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/a.wav") == "users" ? same_entries(d + "/out", "a.wav")
                                                               : "the user's file was lost";
                 }});
    t.push_back({"SIGHUP under nohup after the files are placed",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "placed",
                 [](const std::string &, running &run) {
                     kill(run.pid, SIGHUP);
                     return true;
                 },
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return same_entries(d + "/out", "a.wav b.wav");
                 },
                 [](run_setup &s) { s.ignore_hup = true; }});
    t.push_back({"a dangling link at an output is replaced, forced",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     mkdir((d + "/out").c_str(), 0777);
                     return symlink("../nowhere", (d + "/out/a.wav").c_str()) == 0;
                 },
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return type_of(d + "/out/a.wav") == "file" && !exists(d + "/nowhere")
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "the dangling link was kept or followed";
                 }});
    t.push_back({"no hidden name shows while the written files wait",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     EXPECT_EQ(same_entries(d + "/out", ""), "");
                     return true;
                 },
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return same_entries(d + "/out", "a.wav b.wav");
                 }});
    t.push_back({"standard output on a full device, forced over old outputs",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "/dev/full",
                 2,
                 "align: cannot write the report: No space left on device",
                 unchanged});
    /* The plot's last bytes, which only its final flush writes, do not fit under a file-size
       limit: the run fails and leaves nothing. */
    const std::vector<std::string> with_plot = {"-o", "out", "-p", "p.svg", "a.wav", "b.wav"};
    const long plot_size = (long)reference_files(with_plot, {"p.svg"})["p.svg"].size();
    t.push_back({"the plot's final flush fails",
                 NEEDS_NOTHING,
                 [plot_size](const std::string &) { return plot_size % 4096 > 16; },
                 with_plot,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write p.svg: File too large",
                 unchanged,
                 [plot_size](run_setup &s) { s.file_size_limit = plot_size - 8; }});

    /* File systems without exchanges, links or unnamed temporaries (exFAT; FAT before Linux
       6.0), through the shim: plain and forced runs place their files with renames that refuse
       to replace, and a signal still puts the old files back. */
    const std::vector<std::string> exfat = shim_env("no-exchange,no-link,no-tmpfile");
    const std::map<std::string, std::string> want = reference_outputs(plain);
    auto both_written = [want](const std::string &d, const std::map<std::string, std::string> &) {
        return slurp(d + "/out/a.wav") == want.at("a.wav") &&
                       slurp(d + "/out/b.wav") == want.at("b.wav")
                   ? same_entries(d + "/out", "a.wav b.wav")
                   : std::string("the outputs are not the run's");
    };
    t.push_back({"no exchange, link or unnamed temporary (exFAT)", NEEDS_NOTHING, none, plain,
                 nullptr, nullptr, exfat, "", 0, "", both_written});
    t.push_back({"no exchange, link or unnamed temporary (exFAT), forced over old outputs",
                 NEEDS_NOTHING, make_old_outputs, forced, nullptr, nullptr, exfat, "", 0, "",
                 both_written});
    t.push_back({"no exchange, link or unnamed temporary (exFAT), SIGTERM at placed, forced over "
                 "old outputs",
                 NEEDS_NOTHING, make_old_outputs, forced, "placed",
                 [](const std::string &, running &run) {
                     kill(run.pid, SIGTERM);
                     return false;
                 },
                 exfat, "", 128 + SIGTERM, "", unchanged});
    /* A file appears under an output name while the old one is moved aside (the shim): it stays,
       and the old file that cannot go back is kept under the hidden name told. */
    t.push_back({"no exchange, link or unnamed temporary (exFAT), a file appears while the old one "
                 "is aside, forced",
                 NEEDS_NOTHING, make_old_outputs, forced, nullptr, nullptr,
                 shim_env("no-exchange,no-link,no-tmpfile,race-aside"), "", 2,
                 "align: cannot put back the old out/a.wav (File exists); it is kept as "
                 "out/.crestsync-",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     std::string kept;
                     for (const std::string &h : hidden_in(d + "/out")) {
                         kept += slurp(d + "/out/" + h);
                         unlink((d + "/out/" + h).c_str());
                     }
                     return kept == "old a" && slurp(d + "/out/a.wav") == "intruder" &&
                                    slurp(d + "/out/b.wav") == "old b"
                                ? same_entries(d + "/out", "a.wav b.wav")
                                : "the old output or the file that appeared was lost: " + kept;
                 }});
    /* Neither links nor no-replace renames (FAT and exFAT through FUSE): nothing could be placed
       without risk of replacing a file, so the run is refused before the work. */
    for (int force = 0; force < 2; force++)
        t.push_back(
            {std::string("neither links nor no-replace renames (FUSE's FAT and exFAT)") +
                 (force ? ", forced over old outputs" : ""),
             NEEDS_NOTHING,
             force ? std::function<bool(const std::string &)>(make_old_outputs) : none,
             force ? forced : plain, nullptr, nullptr,
             shim_env("no-exchange,no-noreplace,no-link,no-tmpfile"), "", 2,
             "align: cannot write into the folder out: its file system has neither hard links nor "
             "renames that refuse to replace a file",
             unchanged});
    /* The same on a real one, exFAT through FUSE, which keeps removed files that are still open
       under names of its own: the folder the run made goes with it all the same. */
    t.push_back({"an exFAT folder through FUSE",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     const std::string img = d + "/../exfat.img";
                     mkdir((d + "/out").c_str(), 0777);
                     return system(("command -v mount.exfat-fuse >/dev/null && truncate -s 16M '" +
                                    img + "' && mkfs.exfat '" + img +
                                    "' >/dev/null && mount.exfat-fuse -o quiet \"$(losetup -f "
                                    "--show '" +
                                    img + "')\" '" + d + "/out' 2>/dev/null")
                                       .c_str()) == 0;
                 },
                 {"-o", "out/new", "a.wav", "b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write into the folder out/new: its file system has neither hard "
                 "links nor renames that refuse to replace a file",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     const std::string left = listing(d + "/out");
                     system(("umount '" + d + "/out'; losetup -j '" + d +
                             "/../exfat.img' -O NAME -n | xargs -r losetup -d; rm -f '" + d +
                             "/../exfat.img'")
                                .c_str());
                     return left.empty() ? "" : "the made folder was left: " + left;
                 }});
    /* A case-insensitive folder (the shim folds names): out/A.wav is out/a.wav there, and
       neither output is placed over the other. */
    for (int force = 0; force < 2; force++)
        t.push_back({std::string("two outputs that a case-insensitive folder takes as one") +
                         (force ? ", forced over an old output" : ""),
                     NEEDS_NOTHING,
                     [force](const std::string &d) {
                         mkdir((d + "/up").c_str(), 0777);
                         if (force) {
                             mkdir((d + "/out").c_str(), 0777);
                             spit(d + "/out/a.wav", "old a");
                         }
                         return link((d + "/b.wav").c_str(), (d + "/up/A.wav").c_str()) == 0;
                     },
                     {force ? "-f" : "-m", "-o", "out", "a.wav", "up/A.wav"},
                     nullptr,
                     nullptr,
                     shim_env("fold"),
                     "",
                     2,
                     "align: a.wav and up/A.wav would both be written to out/A.wav",
                     unchanged});
    /* The output folder made by someone else between the run's look and its mkdir (the shim):
       used as found, and never removed as the run's own. */
    t.push_back({"the output folder made by someone else just before the run makes it",
                 NEEDS_NOTHING, none, plain, nullptr, nullptr, shim_env("mkdir-race"), "", 0, "",
                 both_written});
    t.push_back({"the output folder made by someone else just before the run makes it, then the "
                 "run fails",
                 NEEDS_NOTHING, none, plain, nullptr, nullptr, shim_env("mkdir-race"), "/dev/full",
                 2, "align: cannot write the report",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return type_of(d + "/out") == "folder"
                                ? same_entries(d + "/out", "")
                                : std::string("the folder someone else made was removed");
                 }});

    /* 8. Nothing of a private input is ever open to others: each temporary is made with its
       output's bits (the shim logs them at once after the creation), never wider for a while;
       either kind of temporary. */
    for (int named = 0; named < 2; named++) {
        std::vector<std::string> env = shim_env("created-modes");
        if (named)
            env.push_back("CRESTSYNC_TEST_TEMPORARIES=named");
        t.push_back({std::string("private inputs, their temporaries never open to others") +
                         (named ? ", named temporaries" : ""),
                     NEEDS_NOTHING,
                     [](const std::string &d) {
                         return chmod((d + "/a.wav").c_str(), 0600) == 0 &&
                                chmod((d + "/b.wav").c_str(), 0600) == 0;
                     },
                     plain, nullptr, nullptr, env, "", 0, "",
                     [](const std::string &d, const std::map<std::string, std::string> &) {
                         int made;
                         const std::string wide = created_open_to_others(d + ".modes", &made);
                         struct stat st;
                         if (stat((d + "/out/a.wav").c_str(), &st) != 0 ||
                             (st.st_mode & 07777) != 0600)
                             return std::string("out/a.wav is not 0600");
                         if (made < 2)
                             return "only " + std::to_string(made) + " files were made";
                         return wide.empty() ? same_entries(d + "/out", "a.wav b.wav")
                                             : "files were made open to others:" + wide;
                     },
                     [](run_setup &setup) { log_created_modes(setup, setup.dir + ".modes"); }});
    }
    /* With --force over private old outputs, from inputs open to others: each temporary is no
       wider than the file it will replace, whose bits it takes. */
    {
        std::vector<std::string> env = shim_env("created-modes");
        env.push_back("CRESTSYNC_TEST_TEMPORARIES=named");
        t.push_back({"private old outputs replaced, their temporaries never open to others",
                     NEEDS_NOTHING,
                     [](const std::string &d) {
                         mkdir((d + "/out").c_str(), 0777);
                         spit(d + "/out/a.wav", "old a");
                         spit(d + "/out/b.wav", "old b");
                         return chmod((d + "/a.wav").c_str(), 0644) == 0 &&
                                chmod((d + "/out/a.wav").c_str(), 0600) == 0 &&
                                chmod((d + "/out/b.wav").c_str(), 0600) == 0;
                     },
                     {"-f", "-o", "out", "a.wav", "b.wav"},
                     nullptr,
                     nullptr,
                     env,
                     "",
                     0,
                     "",
                     [](const std::string &d, const std::map<std::string, std::string> &) {
                         int made;
                         const std::string wide = created_open_to_others(d + ".modes", &made);
                         struct stat st;
                         if (stat((d + "/out/a.wav").c_str(), &st) != 0 ||
                             (st.st_mode & 07777) != 0600)
                             return std::string("out/a.wav is not 0600");
                         return wide.empty() ? same_entries(d + "/out", "a.wav b.wav")
                                             : "files were made open to others:" + wide;
                     },
                     [](run_setup &setup) { log_created_modes(setup, setup.dir + ".modes"); }});
    }
    /* An input under another process's write lease is opened once the holder lets it go, as
       any reader's open waits. */
    t.push_back({"an input under a write lease",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return same_entries(d + "/out", "a.wav b.wav");
                 },
                 /* After the table's own reading of the inputs, which would break it; where
                    the file system grants leases (tmpfs, ext4 do). */
                 [](run_setup &setup) {
                     if (!hold_write_lease(setup.dir + "/a.wav"))
                         printf("no write lease here: the row runs without one\n");
                 }});
    /* 9. A folder the run made is its own from the mkdir on: removed with a failed run also
       when it cannot be opened (as a plain user under a umask without the owner's read bit,
       0477, a made folder is d-wx------), whether made at the start or made again. */
    auto as_nobody = [](run_setup &setup) {
        setup.wrapper = {"/usr/bin/setpriv",
                         "--reuid=65534",
                         "--regid=65534",
                         "--clear-groups",
                         "/bin/sh",
                         "-c",
                         "umask 0477 && exec \"$0\" \"$@\""};
    };
    auto open_to_nobody = [](const std::string &d) {
        return access("/usr/bin/setpriv", X_OK) == 0 && chmod(d.c_str(), 0777) == 0;
    };
    t.push_back({"the made output folder cannot be opened (umask 0477, as nobody)",
                 NEEDS_ROOT,
                 open_to_nobody,
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot make the folder out: Permission denied",
                 unchanged,
                 as_nobody});
    t.push_back({"the output folder removed at written, and made again it cannot be opened "
                 "(umask 0477, as nobody)",
                 NEEDS_ROOT,
                 [open_to_nobody](const std::string &d) {
                     return open_to_nobody(d) && mkdir((d + "/out").c_str(), 0777) == 0 &&
                            chmod((d + "/out").c_str(), 0777) == 0;
                 },
                 plain,
                 "written",
                 [](const std::string &d, running &) {
                     EXPECT_EQ(system(("rm -rf '" + d + "/out'").c_str()), 0);
                     return true;
                 },
                 {},
                 "",
                 2,
                 "align: the folder out was removed while the files were aligned and cannot be "
                 "made again",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return exists(d + "/out")
                                ? "the folder made again was left: " + type_of(d + "/out")
                                : std::string("");
                 },
                 as_nobody});
    /* 13. In a user namespace (a rootless container), --force over old outputs of a user from
       outside it, or with an ACL that names one: neither can be given (EINVAL), and the
       outputs are their owner's alone, as mv would leave them but narrower. */
    for (bool acl : {false, true})
        t.push_back({acl ? "in a user namespace, old outputs with an ACL naming a user outside it"
                         : "in a user namespace, old outputs of a user outside it",
                     NEEDS_ROOT,
                     [acl](const std::string &d) {
                         const std::string a = d + "/out/a.wav";
                         return access("/usr/bin/unshare", X_OK) == 0 && make_old_outputs(d) &&
                                chmod(a.c_str(), 0640) == 0 &&
                                (acl ? access("/usr/bin/setfacl", X_OK) == 0 &&
                                           system(("setfacl -m u:1:r '" + a + "'").c_str()) == 0
                                     : chown(a.c_str(), 1, 1) == 0);
                     },
                     forced,
                     nullptr,
                     nullptr,
                     {},
                     "",
                     0,
                     "",
                     [](const std::string &d, const std::map<std::string, std::string> &) {
                         struct stat st;
                         if (stat((d + "/out/a.wav").c_str(), &st) != 0)
                             return std::string("out/a.wav is gone");
                         return (st.st_mode & 07777) == 0600
                                    ? std::string("")
                                    : "out/a.wav has mode " + std::to_string(st.st_mode & 07777);
                     },
                     [](run_setup &setup) {
                         setup.wrapper = {"/usr/bin/unshare", "--user", "--map-root-user"};
                     }});
    /* 12. Standard output closed where no /dev/full can be opened (a bare /dev, as in a
       chroot): the report cannot be written, and no file of the run takes its number. */
    t.push_back({"standard output closed, and no /dev/full to open",
                 NEEDS_ROOT,
                 [](const std::string &) { return access("/usr/bin/unshare", X_OK) == 0; },
                 plain,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: cannot write the report: Bad file descriptor; nothing was written",
                 unchanged,
                 [](run_setup &setup) {
                     setup.wrapper = {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                                      "mount -t tmpfs none /dev && exec \"$0\" \"$@\" >&-"};
                 }});
    /* 11. The output folder a FUSE view of the inputs' folder (bindfs, reached by a link
       beside the inputs), which shows them under inodes of its own: forced, the outputs
       would replace the inputs themselves. */
    t.push_back({"the output folder a FUSE view of the inputs' folder, forced",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     char *whole = realpath(d.c_str(), nullptr);
                     const std::string view = std::string(whole ? whole : d.c_str()) + ".view";
                     free(whole);
                     return access("/usr/bin/bindfs", X_OK) == 0 &&
                            mkdir(view.c_str(), 0755) == 0 &&
                            system(("bindfs '" + d + "' '" + view + "' 2>/dev/null").c_str()) ==
                                0 &&
                            symlink(view.c_str(), (d + "/out").c_str()) == 0;
                 },
                 forced,
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "align: refusing to write out/a.wav: it is the input a.wav",
                 [](const std::string &d, const std::map<std::string, std::string> &before) {
                     const std::string left = unchanged(d, before);
                     system(("fusermount -u '" + d + ".view'").c_str());
                     return left;
                 }});
    /* The output folder moved away at written, another made in its place: nothing goes
       where the user no longer looks, and the old outputs moved with it are kept. */
    t.push_back({"the output folder moved away and another made in its place, forced",
                 NEEDS_NOTHING,
                 make_old_outputs,
                 forced,
                 "written",
                 [](const std::string &d, running &) {
                     EXPECT_EQ(rename((d + "/out").c_str(), (d + "/moved").c_str()), 0);
                     EXPECT_EQ(mkdir((d + "/out").c_str(), 0777), 0);
                     return true;
                 },
                 {},
                 "",
                 2,
                 "align: the folder out was moved or replaced while the files were aligned; "
                 "nothing was written\n",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     const bool kept = slurp(d + "/moved/a.wav") == "old a" &&
                                       slurp(d + "/moved/b.wav") == "old b";
                     const std::string left = same_entries(d + "/out", "");
                     const std::string moved = same_entries(d + "/moved", "a.wav b.wav");
                     return !kept           ? std::string("the moved old outputs were replaced")
                            : !left.empty() ? left
                                            : moved;
                 }});
    /* A run that made its folder is ended while another run holds the folder's lock (stood
       in for by the test): the folder is the other run's now, and stays. */
    static int held_lock = -1;
    t.push_back({"a run that made the folder ends while another run holds its lock",
                 NEEDS_NOTHING,
                 none,
                 plain,
                 "written",
                 [](const std::string &d, running &run) {
                     held_lock = open((d + "/out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                     EXPECT_EQ(flock(held_lock, LOCK_EX), 0);
                     kill(run.pid, SIGTERM);
                     return false;
                 },
                 {},
                 "",
                 128 + SIGTERM,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     const std::string left =
                         exists(d + "/out") ? same_entries(d + "/out", "")
                                            : std::string("the folder was removed under the lock");
                     close(held_lock);
                     rmdir((d + "/out").c_str());
                     return left;
                 }});
    /* The undo cannot look at the names in the folder (it lost its search permission at
       placed; the run is a plain user's): the old files stay where they are kept, told. */
    t.push_back({"SIGTERM at placed in a folder that lost its search permission, forced, as "
                 "nobody",
                 NEEDS_ROOT,
                 [open_to_nobody](const std::string &d) {
                     return open_to_nobody(d) && make_old_outputs(d) &&
                            chmod((d + "/out").c_str(), 0777) == 0;
                 },
                 forced,
                 "placed",
                 [](const std::string &d, running &run) {
                     chmod((d + "/out").c_str(), 0666);
                     kill(run.pid, SIGTERM);
                     return false;
                 },
                 {},
                 "",
                 128 + SIGTERM,
                 "align: cannot put back the old out/a.wav (Permission denied); it is kept as out/",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     chmod((d + "/out").c_str(), 0777);
                     return old_outputs_kept_hidden(d);
                 },
                 [](run_setup &setup) {
                     setup.wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                      "--clear-groups"};
                 }});
    /* The script's save over a file on a disk too small for the new one: the old file stays
       as it was, and nothing else is left. */
    t.push_back({"a script's save over a file, the disk full before it is written",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     if (!mount_small(d, "size=64k"))
                         return false;
                     spit(d + "/out/old.wav", "old");
                     spit(d + "/save.script", "buffer b 100000 2 48000\nsave b out/old.wav\n");
                     return true;
                 },
                 {"save.script"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 2,
                 "crestsync-host: line 2: cannot write out/old.wav: ",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     return slurp(d + "/out/old.wav") == "old"
                                ? same_entries(d + "/out", "old.wav")
                                : std::string("out/old.wav was written into");
                 },
                 [](run_setup &setup) { setup.align = false; }});
    /* The script's save over a file with an access ACL (shut to its group, open to one
       user): the new file has the same ACL. */
    static const std::string save_acl = [] {
        auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
            return std::string{(char)tag, (char)(tag >> 8), (char)perm,       (char)(perm >> 8),
                               (char)id,  (char)(id >> 8),  (char)(id >> 16), (char)(id >> 24)};
        };
        return std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) + entry(0x02, 4, 65534) +
               entry(0x04, 0, ~0u) + entry(0x10, 4, ~0u) + entry(0x20, 0, ~0u);
    }();
    t.push_back({"a script's save over a file with an access ACL",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     spit(d + "/take.wav", "old");
                     spit(d + "/save.script", "buffer b 100 1 48000\nsave b take.wav\n");
                     return setxattr((d + "/take.wav").c_str(), "system.posix_acl_access",
                                     save_acl.data(), save_acl.size(), 0) == 0;
                 },
                 {"save.script"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     char kept[256];
                     const ssize_t n = getxattr((d + "/take.wav").c_str(),
                                                "system.posix_acl_access", kept, sizeof kept);
                     const bool same = n > 0 && std::string(kept, (size_t)n) == save_acl;
                     unlink((d + "/take.wav").c_str());
                     unlink((d + "/save.script").c_str());
                     return same ? std::string("") : std::string("the file's ACL was not kept");
                 },
                 [](run_setup &setup) { setup.align = false; }});
    /* The script's save through a link: the file it leads to gets the WAV, the link stays. */
    t.push_back({"a script's save through a link",
                 NEEDS_NOTHING,
                 [](const std::string &d) {
                     spit(d + "/target.wav", "old");
                     spit(d + "/save.script", "buffer b 100 1 48000\nsave b link.wav\n");
                     return symlink("target.wav", (d + "/link.wav").c_str()) == 0;
                 },
                 {"save.script"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     const std::string left =
                         type_of(d + "/link.wav") == "link" &&
                                 slurp(d + "/target.wav").rfind("RIFF", 0) == 0
                             ? std::string("")
                             : "the link was replaced, or its file not written";
                     unlink((d + "/link.wav").c_str());
                     unlink((d + "/target.wav").c_str());
                     unlink((d + "/save.script").c_str());
                     return left;
                 },
                 [](run_setup &setup) { setup.align = false; }});
    /* The inputs named through a FUSE view, written again in the real folder just after the
       view looked at them: the view's cache of attributes still has the old file's for a
       second, the file itself is as the run reads it. Nothing changed during the run. */
    t.push_back({"inputs through a FUSE view, written again just before the run",
                 NEEDS_ROOT,
                 [](const std::string &d) {
                     char *whole = realpath(d.c_str(), nullptr);
                     const std::string view = std::string(whole ? whole : d.c_str()) + ".view";
                     free(whole);
                     struct stat st;
                     if (access("/usr/bin/bindfs", X_OK) != 0 || mkdir(view.c_str(), 0755) != 0 ||
                         system(("bindfs '" + d + "' '" + view + "' 2>/dev/null").c_str()) != 0 ||
                         symlink(view.c_str(), (d + "/view").c_str()) != 0 ||
                         stat((view + "/a.wav").c_str(), &st) != 0)
                         return false;
                     const std::string a = slurp(d + "/a.wav");
                     spit(d + "/a.new", a);
                     return rename((d + "/a.new").c_str(), (d + "/a.wav").c_str()) == 0;
                 },
                 {"-o", "out", "view/a.wav", "view/b.wav"},
                 nullptr,
                 nullptr,
                 {},
                 "",
                 0,
                 "",
                 [](const std::string &d, const std::map<std::string, std::string> &) {
                     const std::string left = same_entries(d + "/out", "a.wav b.wav");
                     system(("fusermount -u '" + d + ".view'").c_str());
                     return left;
                 }});
    /* 10. --force by a user who does not own the old outputs (daemon's, of group 29, 0640): in
       group 29, the outputs keep that group; in no group of theirs, they lose the group's
       bits, which would open them to the user's own group. */
    for (bool member : {true, false})
        t.push_back({member ? "old outputs of another user's, forced by a member of their group"
                            : "old outputs of another user's group, forced by a user outside it",
                     NEEDS_ROOT,
                     [open_to_nobody](const std::string &d) {
                         return open_to_nobody(d) && make_old_outputs(d) &&
                                chmod((d + "/out").c_str(), 0777) == 0 &&
                                chown((d + "/out/a.wav").c_str(), 1, 29) == 0 &&
                                chmod((d + "/out/a.wav").c_str(), 0640) == 0;
                     },
                     forced,
                     nullptr,
                     nullptr,
                     {},
                     "",
                     0,
                     "",
                     [member](const std::string &d, const std::map<std::string, std::string> &) {
                         struct stat st;
                         if (stat((d + "/out/a.wav").c_str(), &st) != 0)
                             return std::string("out/a.wav is gone");
                         const unsigned want_gid = member ? 29 : 65534,
                                        want_mode = member ? 0640 : 0600;
                         if (st.st_gid != want_gid || (st.st_mode & 07777) != want_mode)
                             return "out/a.wav has group " + std::to_string(st.st_gid) +
                                    " and mode " + std::to_string(st.st_mode & 07777) + ", not " +
                                    std::to_string(want_gid) + " and " + std::to_string(want_mode);
                         return std::string("");
                     },
                     [member](run_setup &setup) {
                         setup.wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                          member ? "--groups=29" : "--clear-groups"};
                     }});
    return t;
}

TEST(AlignFaults, FaultTable) {
    for (const fault_row &row : rows()) {
        if (row.needs == NEEDS_ROOT && geteuid() != 0) {
            printf("skipped \"%s\": needs root (device nodes, mounts)\n", row.name.c_str());
            continue;
        }
        std::string dir = fresh_dir();
        write_fixture(dir, INPUT_A);
        write_fixture(dir, INPUT_B);
        const std::string input_a = slurp(dir + "/a.wav"), input_b = slurp(dir + "/b.wav");
        if (!row.setup(dir)) {
            printf("skipped \"%s\": its setup is not possible here\n", row.name.c_str());
            umount2((dir + "/out").c_str(), MNT_DETACH);
            continue;
        }
        std::map<std::string, std::string> before = snapshot(dir);
        run_setup setup;
        setup.dir = dir;
        setup.env = row.env;
        setup.stdout_path = row.stdout_path;
        if (row.adjust)
            row.adjust(setup);
        pause_point pause;
        if (row.pause_stage) {
            pause = pause_at(dir, row.pause_stage);
            setup.env.push_back(pause.env);
        }
        running run = run_start(setup, row.args);
        if (row.pause_stage) {
            if (!pause_reached(pause)) {
                ADD_FAILURE() << row.name << ": the run never reached " << row.pause_stage;
            } else if (row.during(dir, run)) {
                pause_release(pause);
            }
        }
        run_result r = run_wait(run);
        if (row.pause_stage)
            unlink(pause.fifo.c_str());
        EXPECT_EQ(r.status, row.status) << row.name << "\n" << describe(r);
        EXPECT_NE(r.err.find(row.err_has), std::string::npos) << row.name << "\n" << describe(r);
        if (row.status != 0) {
            EXPECT_EQ(r.out, "") << row.name;
        }
        EXPECT_EQ(slurp(dir + "/a.wav"), input_a) << row.name << ": an input changed";
        EXPECT_EQ(slurp(dir + "/b.wav"), input_b) << row.name << ": an input changed";
        EXPECT_EQ(row.left(dir, before), "") << row.name << "\n" << describe(r);
        EXPECT_EQ(listing(dir + "/out").find(".crestsync-"), std::string::npos)
            << row.name << ": a temporary was left: " << listing(dir + "/out");
        umount2((dir + "/out").c_str(), MNT_DETACH);
    }
}

/* A disk that fills while FLAC outputs are written, at every size from where the first output
   does not fit to where all do: a failed run says the disk is full, never that the format is
   at fault, and leaves nothing. libsndfile's FLAC encoder can lose a write to a full disk and
   say nothing; its output then reads back wrong. */
TEST(AlignFaults, FullDiskUnderFlacOutputs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (mounts)";
    std::string dir = fresh_dir();
    std::vector<std::string> args = {"-o", "out"};
    uint32_t state = 1;
    for (const char *name : {"a.flac", "b.flac", "c.flac"}) {
        write_noise(dir + "/" + name, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000, 48000, 0.5,
                    &state, 0, 100);
        args.push_back(name);
    }
    for (int kb = 360; kb <= 600; kb += 4) {
        const std::string size = "size=" + std::to_string(kb) + "k";
        ASSERT_TRUE(mount_small(dir, size.c_str()));
        run_result r = run_align(dir, args);
        if (r.status != 0) {
            /* The tool's own words, whatever libsndfile said (its encoder may blame its
               decoder, or say "System error"). */
            bool told = false;
            for (const char *name : {"a", "b", "c"})
                told = told || r.err == "align: cannot write out/" + std::string(name) +
                                            ".flac: No space left on device\n";
            EXPECT_TRUE(told) << size << "\n" << describe(r);
            EXPECT_EQ(listing(dir + "/out"), "") << size;
        }
        umount2((dir + "/out").c_str(), MNT_DETACH);
    }
    /* A file system without a limit (tmpfs of size 0) counts no blocks and none free: an output
       libsndfile does not write back there (ALAC of noise) is told as such, as anywhere. */
    write_noise(dir + "/noise.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_24, 2, 3001, 44100, 0.3, &state,
                100, 700);
    write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 3000, {1900}, 44100});
    run_result plain = run_align(dir, {"-o", "plain", "noise.caf", "late.wav"});
    if (plain.status == 0)
        GTEST_SKIP() << "this libsndfile writes that ALAC back unchanged";
    ASSERT_NE(plain.err.find("in its own format"), std::string::npos) << describe(plain);
    ASSERT_TRUE(mount_small(dir, "size=0"));
    run_result r = run_align(dir, {"-o", "out", "noise.caf", "late.wav"});
    std::string want = plain.err;
    for (size_t at; (at = want.find("plain/")) != std::string::npos;)
        want.replace(at, 6, "out/");
    EXPECT_EQ(r.err, want) << describe(r);
    umount2((dir + "/out").c_str(), MNT_DETACH);
}

/* From the report on, a run is done: SIGTERM while the report waits on a full pipe ends in
   exit 0 with every output kept, once the pipe is read. */
TEST(AlignFaults, SignalWhileTheReportWaits) {
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    run_setup setup;
    setup.dir = dir;
    setup.stdout_path = "full-pipe";
    running run = run_start(setup, {"-o", "out", "a.wav", "b.wav"});
    ASSERT_TRUE(sleeps_in(run.pid, "pipe")) << "the report never waited on the pipe";
    kill(run.pid, SIGTERM);
    std::string out = drain_pipe(run);
    run_result r = run_wait(run);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(out.find("wrote out/b.wav\n"), std::string::npos) << out.substr(out.size() - 200);
    EXPECT_EQ(listing(dir + "/out"), "a.wav b.wav");
}

/* The output folder locked by another process (flock(1) around a job): the run says it waits
   for that lock, and goes on once it is let go. */
TEST(AlignFaults, WaitsSayingForAnotherLock) {
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    ASSERT_EQ(mkdir((dir + "/out").c_str(), 0777), 0);
    const int held = open((dir + "/out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    run_setup setup;
    setup.dir = dir;
    running run = run_start(setup, {"-o", "out", "a.wav", "b.wav"});
    EXPECT_TRUE(waits_for_lock(run.pid)) << "the run never waited";
    close(held);
    run_result r = run_wait(run);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(
        r.err,
        "align: waiting for the lock on the folder out, which another run or process holds\n");
    EXPECT_EQ(listing(dir + "/out"), "a.wav b.wav");
}

/* A full pipe on standard output that another process made non-blocking: the report waits for
   its reader, as on a blocking one, and the run succeeds. */
TEST(AlignFaults, ReportWaitsOnNonBlockingPipe) {
    if (access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "needs python3";
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    run_setup setup;
    setup.dir = dir;
    setup.stdout_path = "full-pipe";
    setup.wrapper = {
        "/usr/bin/python3", "-c",
        "import fcntl, os, sys\n"
        "fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)\n"
        "os.execv(sys.argv[1], sys.argv[1:])"};
    running run = run_start(setup, {"-o", "out", "a.wav", "b.wav"});
    ASSERT_TRUE(sleeps_in(run.pid, "pipe")) << "the report never waited on the pipe";
    std::string out = drain_pipe(run);
    run_result r = run_wait(run);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(out.find("wrote out/b.wav\n"), std::string::npos);
    EXPECT_EQ(listing(dir + "/out"), "a.wav b.wav");
}

/* With --force, each new output's data reach the disk before it takes an old one's name, and
   the folder's entries after the old files are gone: the order of the system calls, as
   strace sees them. */
TEST(AlignFaults, FsyncsInOrder) {
    if (access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "needs strace (tools/install-deps all)";
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    make_old_outputs(dir);
    run_setup setup;
    setup.dir = dir;
    setup.wrapper = {"/usr/bin/strace",
                     "-f",
                     "-qq",
                     "-o",
                     "../trace",
                     "-e",
                     "trace=fsync,fdatasync,renameat2,unlinkat"};
    /* LeakSanitizer cannot run under ptrace: a sanitizer build is traced without it. */
    setup.env = {"ASAN_OPTIONS=halt_on_error=1:exitcode=23:detect_leaks=0"};
    run_result r = run_with(setup, {"-f", "-o", "out", "a.wav", "b.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    const std::string trace = slurp(dir + "/../trace");
    unlink((dir + "/../trace").c_str());
    /* The calls in order, one letter each: s fsync, x an exchange, u an unlink of ours. */
    std::string order;
    for (size_t at = 0; at < trace.size();) {
        size_t end = trace.find('\n', at);
        const std::string line = trace.substr(at, end - at);
        if (line.find("fsync(") != std::string::npos)
            order += 's';
        else if (line.find("RENAME_EXCHANGE") != std::string::npos)
            order += 'x';
        else if (line.find("unlinkat(") != std::string::npos &&
                 line.find(".crestsync-") != std::string::npos)
            order += 'u';
        at = end == std::string::npos ? trace.size() : end + 1;
    }
    /* (The probe of how temporaries link, at the start, unlinks one of ours too.) */
    EXPECT_EQ(order.substr(std::min(order.find('s'), order.size())), "sxsxuus") << trace;
}

/* The pool has a thread for each processor the run may use: on one (taskset, a CPU set), it
   starts none beside the main one, as strace sees the clones (clone3 lines name clone). */
TEST(AlignFaults, ThreadsForTheProcessorsAllowed) {
    if (access("/usr/bin/strace", X_OK) != 0 || access("/usr/bin/taskset", X_OK) != 0)
        GTEST_SKIP() << "needs strace and taskset (tools/install-deps all)";
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_A);
    write_fixture(dir, INPUT_B);
    run_setup setup;
    setup.dir = dir;
    setup.wrapper = {
        "/usr/bin/taskset",  "-c", "0", "/usr/bin/strace", "-f", "-qq", "-o", "../trace", "-e",
        "trace=clone,clone3"};
    setup.env = {"ASAN_OPTIONS=halt_on_error=1:exitcode=23:detect_leaks=0"};
    run_result r = run_with(setup, {"-o", "out", "a.wav", "b.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    const std::string trace = slurp(dir + "/../trace");
    unlink((dir + "/../trace").c_str());
    /* (ThreadSanitizer starts a thread of its own.) */
    size_t clones = 0;
    for (size_t at = trace.find("clone"); at != std::string::npos; at = trace.find("clone", at + 1))
        clones++;
    EXPECT_LE(clones, 1u) << trace;
}

/* Script input is read in lines of bounded length, and running out of memory is one line. */
TEST(AlignFaults, BoundedScriptInput) {
    std::string dir = fresh_dir();
    std::string long_line = "# " + std::string((64 << 20) - 1, 'x') + "\n";
    spit(dir + "/long.script", "class\n" + long_line);
    spit(dir + "/fits.script", "# " + std::string((64 << 20) - 2, 'x') + "\nclass\n");
    struct script_row {
        const char *name;
        std::string stdin_path;
        long address_space;
        int status;
        std::string err;
        const char *out_has;
    } cases[] = {
        {"a line one byte too long", dir + "/long.script", 0, 2,
         "crestsync-host: line 2: the line is longer than 67108864 bytes, the most a script "
         "line may hold\n",
         "crestsync~"},
        {"a line as long as may be", dir + "/fits.script", 0, 0, "", "crestsync~"},
        {"endless input without a newline", "/dev/zero", 0, 2,
         "crestsync-host: line 1: the line is longer than 67108864 bytes, the most a script "
         "line may hold\n",
         ""},
    };
    for (const script_row &c : cases) {
        run_setup setup;
        setup.dir = dir;
        setup.align = false;
        setup.stdin_path = c.stdin_path;
        setup.address_space_limit = c.address_space;
        run_result r = run_with(setup, {});
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << describe(r).substr(0, 2000);
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_NE(r.out.find(c.out_has), std::string::npos) << c.name;
    }
}

/* A script that asks for more memory than the process may have: one line and exit 2. */
TEST(AlignFaults, OutOfMemoryIsOneLine) {
#ifdef UNDER_SANITIZER
    GTEST_SKIP() << "sanitizers reserve address space beyond any limit set here";
#endif
    std::string dir = fresh_dir();
    std::string words;
    for (int i = 0; i < 6000000; i++)
        words += " 1";
    spit(dir + "/huge.script", "buffer b 8 1 48000\nset b 0 0" + words + "\n");
    run_setup setup;
    setup.dir = dir;
    setup.align = false;
    setup.stdin_path = dir + "/huge.script";
    setup.address_space_limit = 256L << 20;
    run_result r = run_with(setup, {});
    EXPECT_EQ(r.status, 2) << describe(r);
    EXPECT_EQ(r.err, "crestsync-host: out of memory\n");
}

/* A sparse mono 16-bit WAV of FRAMES frames, all zero but the last. */
void write_sparse_wav(const std::string &path, uint32_t frames) {
    const uint32_t bytes = frames * 2;
    auto le32 = [](uint32_t v) {
        return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
    };
    std::string h = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
    h += std::string("\x01\x00\x01\x00\x80\xbb\x00\x00\x00\x77\x01\x00\x02\x00\x10\x00", 16);
    spit(path, h + "data" + le32(bytes));
    ASSERT_EQ(truncate(path.c_str(), 44 + (off_t)bytes - 2), 0) << strerror(errno);
    std::ofstream(path, std::ios::app | std::ios::binary) << std::string("\xff\x7f", 2);
}

/* Runs short of memory or of descriptors: one true line for the first file that meets it, in
   the files' order, and nothing written; the pool takes no descriptors the files would need. */
TEST(AlignFaults, ShortOfMemoryOrDescriptors) {
    std::string dir = fresh_dir();
    write_fixture(dir, INPUT_B);
    /* More than 256 MiB to store, which the memory shim's calloc will not give. */
    write_sparse_wav(dir + "/big.wav", 150000000);
    write_fixture(dir, {"bad.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 20000, {100}});
    {
        std::string b = slurp(dir + "/bad.flac");
        const std::vector<long> at = flac_frame_offsets(dir + "/bad.flac");
        ASSERT_GE(at.size(), 3u);
        b[(at[1] + at[2]) / 2] ^= 0x55;
        spit(dir + "/bad.flac", b);
    }
    std::vector<std::string> many = {"-o", "many"};
    for (int i = 10; i < 50; i++) {
        const std::string name = "f" + std::to_string(i) + ".wav";
        write_fixture(dir, {name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000 + i, {i * 5, i}});
        many.push_back(name);
    }
    write_fixture(dir, {"g1.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 3000, {50, 1}});
    write_fixture(dir, {"g2.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 3001, {51, 1}});
    many.push_back("g1.flac");
    many.push_back("g2.flac");
    std::vector<std::string> raised = many;
    raised[1] = "raised";
    /* 41 of the files and the plot, which holds as many descriptors as a file. */
    std::vector<std::string> plotted = many;
    plotted[1] = "plotted";
    plotted.pop_back();
    plotted.insert(plotted.begin(), {"-p", "plot.svg"});
    struct row {
        std::string name;
        std::vector<std::string> args;
        bool short_of_memory; /* through the memory shim */
        long spare_descriptors;
        int status;
        std::string err; /* the whole of standard error, or its start when ending in "..." */
        std::string shim = "", dups = ""; /* modes of the file-system shim */
        long hard_spare_descriptors = 0;
        std::string memory_mode = ""; /* NAME=VALUE for the memory shim */
    } cases[] = {
        {"a wavestore~ that cannot be made, told once",
         {"-o", "out", "big.wav", "b.wav"},
         true,
         0,
         2,
         "align: out of memory reading big.wav\n"},
        {"no memory for the lines of a file's work: the work not done, told in its turn",
         {"-o", "out", "g1.flac", "f10.wav"},
         true,
         0,
         2,
         "align: out of memory reading g1.flac\n",
         "",
         "",
         0,
         "CRESTSYNC_SHIM_NO_MEMSTREAM=1"},
        {"an earlier file's fault first, and only it",
         {"-o", "out", "bad.flac", "big.wav"},
         true,
         0,
         2,
         "align: cannot read bad.flac: its FLAC data is damaged at frame ..."},
        /* The 42 files hold three descriptors each for the run, and 40 more are asked for
           beside them (the pool's threads and the module's): one short of those, the run is
           refused before it opens anything; with them, it passes. */
        {"one descriptor short", many, false, 165, 2,
         "align: 42 files take about 166 open files at once, but only 165 more may be opened "
         "(ulimit -n)\n"},
        {"one short, counted one by one where /proc/self/fd cannot be listed", many, false, 165, 2,
         "align: 42 files take about 166 open files at once, but only 165 more may be opened "
         "(ulimit -n)\n",
         "no-proc"},
        {"one short with the plot, which is no file", plotted, false, 165, 2,
         "align: 41 files and the plot take about 166 open files at once, but only 165 more may "
         "be opened (ulimit -n)\n"},
        {"a soft limit below that is raised to the hard one", raised, false, 100, 0, "", "", "",
         400},
        {"descriptors enough for the files, the threads and a few more", many, false, 166, 0, ""},
        /* The system's table full while an output is read back: its want, not the format's. */
        {"no descriptor for a read-back",
         {"-o", "out", "--float", "f10.wav"},
         false,
         0,
         2,
         "align: cannot write out/f10.wav: too many open files\n",
         "dup-output",
         "0"},
        {"no descriptor for its handle",
         {"-o", "out", "--float", "f10.wav"},
         false,
         0,
         2,
         "align: cannot write out/f10.wav: too many open files\n",
         "dup-output",
         "1"},
        {"no descriptor to read it again",
         {"-o", "out", "--float", "f10.wav"},
         false,
         0,
         2,
         "align: cannot write out/f10.wav: too many open files\n",
         "dup-output",
         "2"},
    };
    for (const row &c : cases) {
#ifdef UNDER_SANITIZER
        if (c.short_of_memory)
            continue; /* the sanitizer's calloc comes before the shim's */
#endif
        run_setup setup;
        setup.dir = dir;
        if (c.short_of_memory)
            setup.env = memory_shim_env();
        if (!c.memory_mode.empty())
            setup.env.push_back(c.memory_mode);
        if (!c.shim.empty()) {
            setup.env = shim_env(c.shim);
            setup.env.push_back("CRESTSYNC_SHIM_DUPS=" + c.dups);
        }
        setup.spare_descriptors = c.spare_descriptors;
        setup.hard_spare_descriptors = c.hard_spare_descriptors;
        run_result r = run_with(setup, c.args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << describe(r);
        const size_t dots = c.err.size() >= 3 && c.err.compare(c.err.size() - 3, 3, "...") == 0
                                ? c.err.size() - 3
                                : std::string::npos;
        if (dots == std::string::npos)
            EXPECT_EQ(r.err, c.err) << c.name;
        else
            EXPECT_EQ(r.err.substr(0, dots), c.err.substr(0, dots)) << c.name << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.status ? 1 : 0) << c.name << "\n"
                                                                                  << r.err;
        EXPECT_EQ(exists(dir + "/" + c.args[1]), c.status == 0) << c.name;
    }
#ifndef UNDER_SANITIZER
    /* The FLAC library refused memory at each of its allocations in turn (making the decoder
       at opening, its buffers at the first frame, the encoder and the read-back's decoder at
       writing): out of memory, once, never a damaged input or a format that cannot be
       written. Past these, libsndfile's FLAC writer does not check every allocation. */
    for (int n = 0; n <= 22; n++) {
        run_setup setup;
        setup.dir = dir;
        setup.env = memory_shim_env();
        setup.env.push_back("CRESTSYNC_SHIM_FLAC_ALLOCS=" + std::to_string(n));
        run_result r = run_with(setup, {"-o", "flac-refused", "f10.wav", "g1.flac"});
        const std::string why = "FLAC allocations past " + std::to_string(n) + " refused";
        EXPECT_EQ(r.status, 2) << why << "\n" << describe(r);
        EXPECT_TRUE(r.err == "align: out of memory reading g1.flac\n" ||
                    r.err == "align: out of memory writing flac-refused/g1.flac\n")
            << why << "\n"
            << r.err;
        EXPECT_FALSE(exists(dir + "/flac-refused")) << why;
    }
#endif
}

} // namespace
