// The shared harness of the `crestsync-host align` tests: runs in their own processes (with a
// watchdog, so that a run that blocks fails instead of hanging the suite), the test pause,
// fixtures and comparisons.
#include "align_harness.h"

#include <FLAC/stream_decoder.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// Counted from the call to run_wait, not from the fork, so a test may hold a run at a pause first
// without using up this time.
static const int WATCHDOG_SECONDS = 120;

// A file that is missing or can't be opened gives an empty string, the same as an empty file, so a
// test that cares about the difference must also ask exists.
std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// which flushes and closes it, so the next statement can already read the bytes back. A failed
// write is not reported.
void spit(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as
// existing.
bool exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string fresh_dir() {
    /* Every folder of a test program lives under one root, emptied when the program starts,
       so that the folders of a failed run can be looked at until the next one. */
    static std::string root;
    if (root.empty()) {
        // The program's name is part of the root, so differently named test programs started in
        // the same folder don't empty each other's runs. The path is relative to the current
        // folder.
        root = std::string("runs-") + program_invocation_short_name;
        EXPECT_EQ(system(("rm -rf '" + root + "' && mkdir '" + root + "'").c_str()), 0);
    }
    std::string pattern = root + "/align-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    EXPECT_TRUE(mkdtemp(name.data()));
    return std::string(name.data());
}

// Sorted because readdir promises no order; a folder with b.wav and a.wav gives "a.wav b.wav".
// Hidden files are included, and a folder that can't be opened gives the same empty text as an
// empty one.
std::string listing(const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d)
        return "";
    std::vector<std::string> names;
    while (struct dirent *e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string &n : names)
        text += (text.empty() ? "" : " ") + n;
    return text;
}

// Maps each path below the folder to its content, recursively, so that comparing two snapshots
// shows files added, removed or changed. The folder itself is not an entry.
std::map<std::string, std::string> snapshot(const std::string &dir) {
    std::map<std::string, std::string> files;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return files;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = dir + "/" + name;
        struct stat st;
        // An entry that can't be examined, for example one removed since readdir returned it, is
        // left out.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // The trailing slash gives a folder an entry of its own, so an empty one shows up too.
            files[path + "/"] = "(folder)";
            for (auto &f : snapshot(path))
                files[f.first] = f.second;
        } else if (S_ISREG(st.st_mode)) {
            files[path] = slurp(path);
        } else {
            // Links, FIFOs and the like are described, not opened: reading a FIFO without a writer
            // would block the test.
            files[path] = "(not a regular file, mode " + std::to_string(st.st_mode) + ")";
        }
    }
    closedir(d);
    return files;
}

// Forks the driver and returns without waiting; run_wait must follow to collect the status and
// remove the captured streams. If the driver can't be found, pid stays -1 and run_wait returns at
// once with status -1.
running run_start(const run_setup &setup, const std::vector<std::string> &args) {
    /* The captured streams live beside the run's folder, not in it. */
    running r = {-1, ".run-stdout-", ".run-stderr-"};
    const char *host = getenv("CRESTSYNC_HOST");
    char absolute[4096];
    // Made absolute here because the child changes to the run's folder before execv, where a
    // relative path would no longer lead to the driver.
    if (!host || !realpath(host, absolute)) {
        ADD_FAILURE() << "CRESTSYNC_HOST does not name the driver";
        return r;
    }
    static int serial;
    // The process id keeps test programs in the same folder apart, the serial keeps the runs of
    // one program apart.
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++serial);
    r.out_path += tag;
    r.err_path += tag;
    int closed_pipe[2] = {-1, -1};
    const bool full = setup.stdout_path == "full-pipe";
    if ((setup.stdout_path == "closed-pipe" || full) && pipe(closed_pipe) != 0)
        ADD_FAILURE() << "no pipe";
    if (full) {
        /* Filled to the brim before the run: its first write blocks until the test reads. */
        fcntl(closed_pipe[1], F_SETFL, O_NONBLOCK);
        std::string chunk(4096, 'x');
        // Ends when the non-blocking write fails because the pipe has no room left.
        while (write(closed_pipe[1], chunk.data(), chunk.size()) > 0)
            ;
        // The flag belongs to the open file description, which the child shares after the fork.
        // Left set, the run's write would fail at once instead of blocking.
        fcntl(closed_pipe[1], F_SETFL, 0);
    }
    r.pid = fork();
    if (r.pid == 0) {
        // These paths are opened before chdir, so relative ones are taken from the test's folder
        // and not from the run's.
        int in = open(setup.stdin_path.c_str(), O_RDONLY);
        int out = setup.stdout_path == "closed-pipe" || full ? closed_pipe[1]
                  : setup.stdout_path.empty()
                      ? open(r.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                      : open(setup.stdout_path.c_str(), O_WRONLY);
        int err = setup.stderr_path.empty()
                      ? open(r.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                      : open(setup.stderr_path.c_str(), O_WRONLY);
        if (closed_pipe[0] >= 0)
            close(closed_pipe[0]);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // program. Status 127 stands for a setup that failed here or an execv that did below.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(setup.dir.c_str()) != 0)
            _exit(127);
        /* The run holds standard input, output and error and nothing else of the test's. */
        close_range(3, ~0U, 0);
        // putenv keeps the pointer it is given, hence the copy. Only the child's environment
        // changes, and a later entry for the same variable replaces an earlier one.
        for (const std::string &e : setup.env)
            putenv(strdup(e.c_str()));
        if (setup.address_space_limit) {
            struct rlimit lim = {(rlim_t)setup.address_space_limit,
                                 (rlim_t)setup.address_space_limit};
            setrlimit(RLIMIT_AS, &lim);
        }
        // Applies to each regular file the run writes, including its captured standard output and
        // error.
        if (setup.file_size_limit) {
            struct rlimit lim = {(rlim_t)setup.file_size_limit, (rlim_t)setup.file_size_limit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        if (setup.spare_descriptors) {
            // Counts on descriptors 0 to 2 being the only open ones. With 5 spare and no hard
            // value, both limits are 8, so numbers 3 to 7 are free; a larger hard value leaves the
            // run room to raise its own soft limit.
            const long hard = setup.hard_spare_descriptors ? setup.hard_spare_descriptors
                                                           : setup.spare_descriptors;
            struct rlimit lim = {(rlim_t)(3 + setup.spare_descriptors), (rlim_t)(3 + hard)};
            setrlimit(RLIMIT_NOFILE, &lim);
        }
        /* A signal that dumps core leaves no core file in the run's folder. */
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        /* Signals as a shell leaves them for a command it starts. */
        signal(SIGPIPE, SIG_DFL);
        // An ignored signal stays ignored across execv, so the run starts with it ignored.
        if (setup.ignore_hup)
            signal(SIGHUP, SIG_IGN);
        // The order is wrapper, driver, "align", arguments. execv doesn't search PATH, so the
        // first wrapper word must be a path, and a relative one is taken from the run's folder.
        std::vector<char *> argv;
        for (const std::string &w : setup.wrapper)
            argv.push_back((char *)w.c_str());
        argv.push_back(absolute);
        if (setup.align)
            argv.push_back((char *)"align");
        for (const std::string &a : args)
            argv.push_back((char *)a.c_str());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (full) {
        // The read end stays with the test for drain_pipe. The test's write end must go, or
        // drain_pipe would never see the end of the stream.
        r.pipe_read = closed_pipe[0];
        close(closed_pipe[1]);
    } else if (closed_pipe[0] >= 0) {
        // With no reader left, a write by the run raises SIGPIPE, or fails with EPIPE if the
        // signal is ignored.
        close(closed_pipe[0]);
        close(closed_pipe[1]);
    }
    return r;
}

// Polls so that the watchdog can step in. After a "full-pipe" start, call drain_pipe first: the
// run is blocked on its output and would otherwise be killed here.
run_result run_wait(running &r) {
    run_result result = {-1, "", ""};
    // Also keeps -1 away from waitpid, which would take it to mean any child.
    if (r.pid <= 0)
        return result;
    int wstatus = 0;
    const time_t give_up = time(nullptr) + WATCHDOG_SECONDS;
    while (waitpid(r.pid, &wstatus, WNOHANG) == 0) {
        if (time(nullptr) > give_up) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &wstatus, 0);
            ADD_FAILURE() << "the run did not end within " << WATCHDOG_SECONDS << " s";
            break;
        }
        usleep(2000);
    }
    // Death by signal is coded as a shell does it: SIGPIPE (13) gives 141, and a run killed by the
    // watchdog (9) gives 137.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // If the setup sent a stream elsewhere, its capture file was never created and the text is
    // empty.
    result.out = slurp(r.out_path);
    result.err = slurp(r.err_path);
    unlink(r.out_path.c_str());
    unlink(r.err_path.c_str());
    // A second wait on the same run now returns -1 instead of waiting for a process already
    // collected.
    r.pid = -1;
    return result;
}

// Not for "full-pipe", since nothing drains the pipe between start and wait.
run_result run_with(const run_setup &setup, const std::vector<std::string> &args) {
    running r = run_start(setup, args);
    return run_wait(r);
}

run_result run_align(const std::string &dir, const std::vector<std::string> &args) {
    run_setup setup;
    setup.dir = dir;
    return run_with(setup, args);
}

std::string describe(const run_result &r) {
    return "exit " + std::to_string(r.status) + "\nstdout:\n" + r.out + "stderr:\n" + r.err;
}

// Reads until every holder of the write end has closed it, in practice until the run ends. The
// text starts with the x's that filled the pipe, followed by the run's own output. Without a pipe
// it returns an empty string.
std::string drain_pipe(running &r) {
    std::string text;
    char buffer[65536];
    ssize_t n;
    while (r.pipe_read >= 0 && (n = read(r.pipe_read, buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    if (r.pipe_read >= 0)
        close(r.pipe_read);
    r.pipe_read = -1;
    return text;
}

// Only prepares the FIFO; the test must put env into the setup before run_start. The path is made
// absolute because the run works in another folder.
pause_point pause_at(const std::string &dir, const std::string &stage,
                     const std::string &fifo_name) {
    char absolute[4096];
    pause_point p;
    p.fifo =
        std::string(realpath(dir.c_str(), absolute) ? absolute : dir.c_str()) + "/" + fifo_name;
    // A FIFO left from an earlier pause would make mkfifo fail.
    unlink(p.fifo.c_str());
    /* Open to a run as another user too (a row that runs the driver as nobody); the test's
       folders keep it from everyone else. */
    EXPECT_EQ(mkfifo(p.fifo.c_str(), 0600), 0);
    // The mode given to mkfifo is cut down by the umask; chmod's is not.
    EXPECT_EQ(chmod(p.fifo.c_str(), 0666), 0);
    p.env = "CRESTSYNC_TEST_PAUSE=" + stage + ":" + p.fifo;
    return p;
}

/* Opens the FIFO without blocking forever: non-blocking opens are retried until the other
   end is there or the minute is up. */
static int open_fifo(const std::string &path, int flags) {
    const time_t give_up = time(nullptr) + 60;
    for (;;) {
        int fd = open(path.c_str(), flags | O_NONBLOCK);
        // For writing, a non-blocking open fails until a reader has the FIFO open, so success
        // alone proves the other end is there.
        if (fd >= 0 && (flags & O_ACCMODE) == O_WRONLY)
            return fd;
        if (fd >= 0) {
            /* A reader opens at once; it is there when the writer has written. */
            char line[64];
            while (time(nullptr) <= give_up) {
                // Returns 0 while there is no writer and -1 while a writer has sent nothing; both
                // mean try again.
                ssize_t n = read(fd, line, sizeof line);
                if (n > 0)
                    return fd;
                usleep(2000);
            }
            close(fd);
            return -1;
        }
        if (time(nullptr) > give_up)
            return -1;
        usleep(2000);
    }
}

// True once the run has written to the FIFO, false after a minute without that. The read end is
// closed before returning, so that the open in pause_release can't succeed against the test's own
// reader.
bool pause_reached(const pause_point &p) {
    int fd = open_fifo(p.fifo, O_RDONLY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// No byte is sent: opening and closing the write end is the whole signal. If no reader turns up
// within the minute, it gives up silently.
void pause_release(const pause_point &p) {
    int fd = open_fifo(p.fifo, O_WRONLY);
    if (fd >= 0)
        close(fd);
}

// A pure function of channel and frame, so expected values can be computed again without the file.
// Each channel has one peak of size 0.875, negative on odd channels, far above the pattern around
// it.
double fixture_sample(const fixture &f, int32_t channel, int32_t frame) {
    if (frame == f.peaks[channel])
        return channel % 2 ? -0.875 : 0.875;
    // Adds steps down to 2^-27, finer than a 24-bit sample can hold, for formats that keep more
    // precision.
    const double fine =
        f.fine ? ((frame * 29 + channel * 5) % 61) * 0x1p-22 + frame % 16 * 0x1p-27 : 0.0;
    // Multiples of 1/128 from -16/128 to 15/128, which 8 bits hold exactly. Frame 5 of channel 1
    // gives (38 % 32 - 16) / 128 = -10/128.
    return ((frame * 7 + channel * 3) % 32 - 16) / 128.0 + fine;
}

// The path must contain a slash. Only its folder is resolved, because the log itself need not
// exist yet.
void log_created_modes(run_setup &setup, const std::string &log) {
    char absolute[4096];
    const std::string dir = log.substr(0, log.rfind('/'));
    setup.env.push_back("CRESTSYNC_SHIM_LOG=" +
                        std::string(realpath(dir.c_str(), absolute) ? absolute : dir.c_str()) +
                        log.substr(log.rfind('/')));
}

// Reads one octal mode per line and returns those that give group or others any permission: 644 &
// 077 is 044, so it is listed, while 600 is not. The count in made tells a log with no such mode
// from one with no entries. The log is removed, so the next run starts a new one.
std::string created_open_to_others(const std::string &log, int *made) {
    FILE *f = fopen(log.c_str(), "r");
    std::string wide;
    *made = 0;
    char line[64];
    while (f && fgets(line, sizeof line, f)) {
        (*made)++;
        if (strtol(line, nullptr, 8) & 077)
            wide += " " + std::string(line, strcspn(line, "\n"));
    }
    if (f)
        fclose(f);
    unlink(log.c_str());
    return wide;
}

// The caller owns the generator's state: passing it on continues the sequence, and the same
// starting value gives the same noise.
void write_noise(const std::string &path, int format, int channels, int frames, int rate,
                 double scale, uint32_t *state, int lead, int peak) {
    SF_INFO info = {};
    info.samplerate = rate, info.channels = channels, info.format = format;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf) << path;
    std::vector<double> v((size_t)channels * frames);
    // lead counts samples across channels, not frames: 10 in a stereo file leaves the first 5
    // frames silent.
    for (size_t k = (size_t)lead; k < v.size(); k++) {
        *state = *state * 1664525u + 1013904223u;
        // The shift keeps the top 24 bits with their sign, giving multiples of 2^-23 from -1 to
        // just under 1 before scaling. A state of 0x40000000 becomes 0.5.
        v[k] = ((int32_t)*state >> 8) * 0x1p-23 * scale;
    }
    // Set after the noise so that it isn't overwritten. It lands on the first channel, and peak
    // must be less than frames.
    v[(size_t)channels * peak] = 0.9;
    sf_writef_double(sf, v.data(), frames);
    sf_close(sf);
}

void write_fixture(const std::string &dir, const fixture &f) {
    SF_INFO info = {};
    info.samplerate = f.rate;
    info.channels = f.channels;
    info.format = f.format;
    std::string path = dir + "/" + f.name;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(sf) << path << ": " << sf_strerror(NULL);
    std::vector<double> values;
    for (int32_t k = 0; k < f.frames; k++)
        for (int32_t c = 0; c < f.channels; c++)
            values.push_back(fixture_sample(f, c, k));
    // Keeps the buffer non-empty for a fixture of zero frames; it is never written to the file.
    values.push_back(0.0);
    /* Doubles in -1..1 map exactly onto every integer coding at 8 bits or more. */
    ASSERT_EQ(sf_writef_double(sf, values.data(), f.frames), f.frames) << path;
    ASSERT_EQ(sf_close(sf), 0) << path;
}

// Fills doubles for float codings and ints for the others, and delayed_copy chooses its comparison
// by which is filled. libsndfile scales integers to the full 32 bits, so a 16-bit sample of 1
// reads as 65536.
sound_data read_sound(const std::string &path) {
    sound_data d;
    SNDFILE *sf = sf_open(path.c_str(), SFM_READ, &d.info);
    if (!sf)
        return d;
    const int sub = d.info.format & SF_FORMAT_SUBMASK;
    const size_t n = (size_t)d.info.frames * (size_t)d.info.channels;
    if (sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE) {
        // The spare element gives an empty file a real buffer to read into, and is dropped
        // afterwards.
        d.doubles.resize(n + 1);
        d.ok = sf_readf_double(sf, d.doubles.data(), d.info.frames) == d.info.frames;
        d.doubles.resize(n);
    } else {
        d.ints.resize(n + 1);
        d.ok = sf_readf_int(sf, d.ints.data(), d.info.frames) == d.info.frames;
        d.ints.resize(n);
    }
    sf_close(sf);
    return d;
}

// Checks that out is shift frames of silence followed by the chosen channels of in, in the order
// given; an empty list means all channels. On a mismatch, why describes the first difference.
bool delayed_copy(const sound_data &in, const sound_data &out, int64_t shift,
                  const std::vector<int> &channels, std::string *why) {
    std::vector<int> picked = channels;
    if (picked.empty())
        for (int c = 0; c < in.info.channels; c++)
            picked.push_back(c);
    if (!in.ok || !out.ok) {
        *why = "a file could not be read";
        return false;
    }
    if (out.info.channels != (int)picked.size() || out.info.frames != in.info.frames + shift) {
        *why = "output has " + std::to_string(out.info.channels) + " channels and " +
               std::to_string(out.info.frames) + " frames, not " + std::to_string(picked.size()) +
               " and " + std::to_string(in.info.frames + shift);
        return false;
    }
    const bool as_int = !in.ints.empty() && !out.ints.empty();
    const bool to_float = (out.info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT;
    for (int64_t k = 0; k < out.info.frames; k++) {
        for (size_t c = 0; c < picked.size(); c++) {
            const size_t o = (size_t)k * picked.size() + c;
            // With a shift of 10 and only channel 1 picked from a stereo input, output frame 12 is
            // compared with input sample 2 * 2 + 1 = 5. For frames before the shift the index is
            // meaningless and must not be used.
            const size_t i = (size_t)(k - shift) * in.info.channels + picked[c];
            bool same;
            if (as_int) {
                same = out.ints[o] == (k < shift ? 0 : in.ints[i]);
            } else {
                /* A float output holds what the module reads: integers scaled by 2^-31 and
                   every value rounded once to a float. */
                double want = k < shift         ? 0.0
                              : in.ints.empty() ? in.doubles[i]
                                                : (double)in.ints[i] * 0x1p-31;
                // Matters for values wider than a float's 24 bits: 0x7FFFFFFF scaled by 2^-31
                // rounds to exactly 1.0.
                if (to_float)
                    want = (double)(float)want;
                // Comparing bytes tells -0.0 from 0.0, which == would not. NaNs match whatever
                // their payload.
                same = memcmp(&out.doubles[o], &want, sizeof want) == 0 ||
                       (isnan(want) && isnan(out.doubles[o]));
            }
            if (!same) {
                *why = "first difference at frame " + std::to_string(k) + ", channel " +
                       std::to_string(c);
                return false;
            }
        }
    }
    return true;
}

namespace {
struct frame_walk {
    std::vector<long> ends;
};
// The decoder can't be set up without a write callback; only positions are wanted here, so the
// samples are dropped.
FLAC__StreamDecoderWriteStatus walk_write(const FLAC__StreamDecoder *, const FLAC__Frame *,
                                          const FLAC__int32 *const[], void *) {
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}
void walk_error(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *) {}
} // namespace

// Returns byte offsets into the file, found by decoding it frame by frame; a file that can't be
// opened gives an empty list.
std::vector<long> flac_frame_offsets(const std::string &path) {
    std::vector<long> offsets;
    FLAC__StreamDecoder *d = FLAC__stream_decoder_new();
    if (FLAC__stream_decoder_init_file(d, path.c_str(), walk_write, nullptr, walk_error, nullptr) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        FLAC__stream_decoder_delete(d);
        return offsets;
    }
    // Moves past the metadata so that the first position recorded is that of the first audio
    // frame.
    FLAC__stream_decoder_process_until_end_of_metadata(d);
    FLAC__uint64 at = 0;
    /* The position after each step is where the next frame begins. */
    while (FLAC__stream_decoder_get_decode_position(d, &at)) {
        offsets.push_back((long)at);
        if (!FLAC__stream_decoder_process_single(d) ||
            FLAC__stream_decoder_get_state(d) == FLAC__STREAM_DECODER_END_OF_STREAM)
            break;
    }
    FLAC__stream_decoder_delete(d);
    return offsets;
}

// Returns the offset of the chunk's first data byte, or -1 if no such chunk is found. Only the
// chunk header is known to lie within bytes; the data may be cut short.
long chunk_data(const std::string &bytes, const char *id) {
    const bool caf = bytes.compare(0, 4, "caff") == 0;
    const bool big = caf || bytes.compare(0, 4, "FORM") == 0 || bytes.compare(0, 4, "RIFX") == 0;
    // CAF has an 8-byte file header and 64-bit chunk sizes, the RIFF and AIFF families a 12-byte
    // header and 32-bit sizes.
    size_t at = caf ? 8 : 12;
    while (at + (caf ? 12 : 8) <= bytes.size()) {
        uint64_t size = 0;
        const int width = caf ? 8 : 4;
        for (int i = 0; i < width; i++) {
            // Takes the most significant byte first in either byte order; for little-endian sizes
            // that is the last one, so 10 00 00 00 reads as 16.
            const uint8_t b = (uint8_t)bytes[at + 4 + (big ? i : width - 1 - i)];
            size = size << 8 | b;
        }
        const size_t data = at + 4 + width;
        if (bytes.compare(at, 4, id) == 0)
            return (long)data;
        // Outside CAF, chunks of odd size are followed by a pad byte: 5 bytes of data at offset 20
        // put the next chunk at 26.
        at = data + size + (!caf && (size & 1));
    }
    return -1;
}

// Rewrites a W64 file in place, turning its 16-byte format chunk into the 40-byte extensible form.
// That chunk must come first in the file, and tail must be 14 bytes, the rest of the subformat
// GUID after its leading 2-byte code.
void make_w64_extensible(const std::string &path, uint32_t mask, uint32_t valid,
                         const std::string &tail) {
    auto le = [](uint64_t v, int n) {
        std::string s;
        for (int i = 0; i < n; i++)
            s += (char)(v >> (8 * i));
        return s;
    };
    std::string b = slurp(path);
    // The file header takes 40 bytes (GUID, size, GUID) and the chunk header 24 (GUID, size).
    const size_t at = 40 + 24;
    std::string fmt = b.substr(at, 16);
    fmt.replace(0, 2, le(0xFFFE, 2));
    // 22 is the number of bytes that follow it: 2 for valid bits, 4 for the mask and 16 for the
    // GUID.
    fmt += le(22, 2) + le(valid, 2) + le(mask, 4) + le(1, 2) + tail;
    b.replace(at, 16, fmt);
    // W64 sizes include the 24-byte chunk header, so the field holds 64.
    b.replace(40 + 16, 8, le(24 + 40, 8));
    // Must come after the format chunk has grown, because this field holds the size of the whole
    // file.
    b.replace(16, 8, le(b.size(), 8));
    spit(path, b);
}

// Entries for a setup's env. memory_shim_env sets LD_PRELOAD as well, so if both are added only
// the later one's library is loaded.
std::vector<std::string> shim_env(const std::string &modes) {
    const char *shim = getenv("CRESTSYNC_FS_SHIM");
    // Options already set are kept and the extra one is appended after a colon, since the new
    // variable replaces the inherited one.
    const char *asan = getenv("ASAN_OPTIONS");
    /* A sanitizer's runtime would otherwise insist on coming first. */
    return {std::string("LD_PRELOAD=") + (shim ? shim : "libalign_fs_shim.so"),
            "CRESTSYNC_SHIM=" + modes,
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0"};
}

std::vector<std::string> memory_shim_env() {
    const char *shim = getenv("CRESTSYNC_MEMORY_SHIM");
    return {std::string("LD_PRELOAD=") + (shim ? shim : "libalign_memory_shim.so")};
}
