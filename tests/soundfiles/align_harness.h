// What the tests of `crestsync-host align` share: running the driver as a user would (its own
// process, any standard streams, waiting at the driver's test pause), sound-file fixtures
// written and read through libsndfile, and looking at what is left on disk.
#pragma once

#include <sndfile.h>
#include <stdint.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

/* Set where the build runs under a sanitizer, which reserves address space beyond any limit a
   test sets. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define UNDER_SANITIZER 1
#endif
#endif

/* How a run's standard streams are set up. */
struct run_setup {
    std::string dir;              /* working directory */
    std::vector<std::string> env; /* NAME=VALUE added to the environment */
    std::string stdin_path = "/dev/null";
    std::string stdout_path;          /* "" : captured; "closed-pipe": a pipe nobody reads;
                                         "full-pipe": a full pipe, read by running::drain_pipe */
    bool ignore_hup = false;          /* SIGHUP ignored, as under nohup */
    std::vector<std::string> wrapper; /* a command that runs the driver (strace ...), or none */
    bool align = true;                /* `crestsync-host align ARGS`, else `crestsync-host ARGS` */
    std::string stderr_path;          /* "": captured */
    long address_space_limit = 0;     /* RLIMIT_AS in bytes, 0: none */
    long file_size_limit = 0;         /* RLIMIT_FSIZE in bytes, 0: none */
    long spare_descriptors = 0;       /* RLIMIT_NOFILE: standard in, out and error and these */
    long hard_spare_descriptors = 0;  /* its hard limit likewise, when not the soft one */
};

struct run_result {
    int status; /* exit status, or 128 + signal as a shell reports it */
    std::string out, err;
};

/* A run in the background: started, then finished with run_wait. */
struct running {
    pid_t pid;
    std::string out_path, err_path;
    int pipe_read = -1; /* the full pipe's end, for "full-pipe" */
};
/* Reads the full pipe of R to its end (after the run is over, it is closed). */
std::string drain_pipe(running &r);

running run_start(const run_setup &setup, const std::vector<std::string> &args);
run_result run_wait(running &r);
/* Runs ARGS in DIR to its end. */
run_result run_align(const std::string &dir, const std::vector<std::string> &args);
run_result run_with(const run_setup &setup, const std::vector<std::string> &args);
std::string describe(const run_result &r);

/* The driver's test pause: a FIFO in DIR, named in $CRESTSYNC_TEST_PAUSE for STAGE. */
struct pause_point {
    std::string fifo;
    std::string env; /* CRESTSYNC_TEST_PAUSE=STAGE:FIFO */
};
pause_point pause_at(const std::string &dir, const std::string &stage,
                     const std::string &fifo_name = ".pause");
/* Waits until the run stops at the pause (true), or gives up after a minute. */
bool pause_reached(const pause_point &p);
/* Lets the run go on. */
void pause_release(const pause_point &p);

/* Files and folders. */
std::string slurp(const std::string &path);
void spit(const std::string &path, const std::string &bytes);
bool exists(const std::string &path);
std::string fresh_dir(); /* under the working directory */
/* The names in DIR (hidden ones included), sorted; "" when DIR does not exist. */
std::string listing(const std::string &dir);
/* The bytes of every file under DIR (recursively), by path; folders and other entries by
   their kind. */
std::map<std::string, std::string> snapshot(const std::string &dir);

/* A fixture: its container and coding, channels, frames, and per channel the frame of a
   full-scale peak (negative on odd channels) over a small ramp. */
struct fixture {
    std::string name;
    int format; /* libsndfile major | subformat */
    int32_t channels;
    int32_t frames;
    std::vector<int32_t> peaks;
    int rate = 48000;
    bool fine = false; /* samples in steps below 16 and 24 bits too (SDS stores more bits than
                          the depth it names) */
};
/* The value at FRAME of CHANNEL, in -1..1, exact in every coding the fixtures use (8-bit
   steps, or 2^-27 ones for a fine fixture, and below 1). */
double fixture_sample(const fixture &f, int32_t channel, int32_t frame);
void write_fixture(const std::string &dir, const fixture &f);
/* Writes PATH in FORMAT: CHANNELS x FRAMES of noise at SCALE (of full scale) from the seed
   *STATE (which it moves on), silent for the first LEAD samples, with one sample of 0.9 at
   frame PEAK of the first channel: what encoders cannot shrink. */
void write_noise(const std::string &path, int format, int channels, int frames, int rate,
                 double scale, uint32_t *state, int lead, int peak);

/* A file's samples as libsndfile's left-justified integers or as doubles, with its format. */
struct sound_data {
    SF_INFO info = {};
    std::vector<int> ints;       /* for integer codings */
    std::vector<double> doubles; /* for float and double codings */
    bool ok = false;
};
sound_data read_sound(const std::string &path);
/* Whether OUT holds IN's channels CHANNELS (all when empty) behind SHIFT frames of zeros, bit
   for bit; otherwise the first difference in WHY. */
bool delayed_copy(const sound_data &in, const sound_data &out, int64_t shift,
                  const std::vector<int> &channels, std::string *why);

/* The byte offsets at which the FLAC frames of the file at PATH start, and the end of its
   last frame. */
std::vector<long> flac_frame_offsets(const std::string &path);
/* Where the data of the chunk ID begins in the RIFF (RIFX), AIFF or CAF file BYTES, or -1. */
long chunk_data(const std::string &bytes, const char *id);
/* The W64 file at PATH, as libsndfile writes it (its fmt the first chunk), made extensible:
   MASK, VALID bits and the sub-format's bytes after its coding, TAIL (14 bytes). */
void make_w64_extensible(const std::string &path, uint32_t mask, uint32_t valid,
                         const std::string &tail);

/* The environment that preloads the test shim (fs_shim.cpp) into the driver with MODES
   (comma-separated), as the file systems it stands in for would behave. */
std::vector<std::string> shim_env(const std::string &modes);
/* The shim's log of the bits of each file made (mode created-modes), at LOG: names it in
   SETUP's environment. */
void log_created_modes(run_setup &setup, const std::string &log);
/* The bits in the log at LOG that are open to others (" 644 ..."), the count of files made in
 *MADE; the log removed. */
std::string created_open_to_others(const std::string &log, int *made);
/* The environment that preloads the memory shim (memory_shim.cpp): a calloc of more than
   256 MiB fails. */
std::vector<std::string> memory_shim_env();
