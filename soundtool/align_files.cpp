// The `align` command of crestsync-host, the run from start to end: the inputs are opened and
// checked, the output places prepared, each file's read channel goes to the module as a
// wavestore~ in the file's own sample format, the module aligns them (alignto) into buffer~
// targets, every output is written from its input in blocks behind the module's shift and
// checked against the module's target, and only then are all files placed and reported.
#include "align_files.h"

#include <stdio.h>

#if defined(CRESTSYNC_HAVE_SNDFILE) && !defined(_WIN32)

#include "align_options.h"
#include "align_report.h"
#include "driver/session.h"
#include "file_pool.h"
#include "library_chatter.h"
#include "output_places.h"
#include "sound_input.h"
#include "sound_output.h"
#include "standin/standin.h"
#include "svg_plot.h"

#include <atomic>
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

/* One input and what becomes of it. */
struct file_run {
    const char *path;
    int shares; /* its reading and writing may run beside other files' */
    void *room; /* its wavestore~'s samples, made for the frames its header gives */
    size_t room_size;
    sound_input in;
    int format;          /* libsndfile format of the output */
    int channels;        /* of the output */
    char *name;          /* the output's name in the output folder */
    char *shown;         /* the output's path as shown */
    const float *target; /* the module's target: the read channel behind the shift */
    int32_t frames;      /* of the input, as read */
    int32_t peak;        /* where the module found the read channel's peak */
    int32_t shift;       /* the module's shift */
    /* The pool's work on the file: its lines for standard error, told in the files' order. */
    char *said;
    size_t said_size;
    FILE *say;
    const char *unsaid; /* the work that found no memory for its lines ("reading", "writing") */
    int status;         /* of the file's last step: 0, or the run's exit status */
    void *spill;        /* load_sources: the samples, when more than the header said */
    size_t spill_size;
    int64_t counted;  /* frames the up-front checks counted for it */
    int64_t claimed;  /* frames of a compressed file's header that the memory check counted */
    int64_t admitted; /* frames its reading has been let hold */
};

/* The memory a run has and has counted, and the frames it reads beyond those counted: the
   reading of every file is bounded by them (on the pool's threads at once). */
struct run_room {
    uint64_t have;       /* bytes there are for the process */
    uint64_t need;       /* bytes counted up front */
    int64_t counted_all; /* frames counted up front, of every file */
    int threads;         /* the pool's threads that the room takes */
    int64_t most_each;   /* the module's limits on frames (MOST_FRAMES_*) */
    int64_t most_in_all;
    std::atomic<int64_t> extra_frames; /* read beyond those counted, in all */
    std::atomic<uint64_t> extra_bytes; /* the memory those take */
    std::atomic<int64_t> longest;      /* the most frames of a file, counted or read */
};
static run_room room_of_run;

/* The files' work that may run beside other files' on the pool's threads: those whose
   samples go through libsndfile's plain PCM, float and law code or the FLAC library (libsndfile's
   other codecs keep state of their own, and are run one file at a time). */
static int coding_shares(int format) {
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
        return 1;
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    default:
        return 0;
    }
}

/* Starts a file's lines for the pool's work on it: a memory stream, told later. Null when
   there is no memory for it: the work is not done, and its one line is told in its turn. */
static FILE *begin_saying(file_run *r, const char *doing) {
    r->said = nullptr;
    r->said_size = 0;
    r->say = open_memstream(&r->said, &r->said_size);
    r->unsaid = r->say ? nullptr : doing;
    r->status = r->say ? 0 : 2;
    return r->say;
}

/* Drops the file's lines unsaid: the run stopped at an earlier file. */
static void forget(file_run *r) {
    r->unsaid = nullptr;
    if (r->say)
        fclose(r->say);
    r->say = nullptr;
    free(r->said);
    r->said = nullptr;
}

/* Tells the file's lines on standard error and returns its status. */
static int tell(file_run *r) {
    if (r->unsaid)
        fprintf(stderr, "align: out of memory %s %s\n", r->unsaid,
                strcmp(r->unsaid, "reading") == 0 ? r->path : r->shown);
    r->unsaid = nullptr;
    if (r->say) {
        fclose(r->say);
        r->say = nullptr;
        if (r->said_size)
            fwrite(r->said, 1, r->said_size, stderr);
        free(r->said);
        r->said = nullptr;
    }
    return r->status;
}

/* The context of the pool's work on the files. */
struct pool_ctx {
    const align_options *opt;
    file_run *runs;
    int shared;       /* the work picked: the files that share (1) or those that do not (0) */
    int threads_each; /* threads that one file's long copy may take */
};

/* File I (from 0) is read into the wavestore~ "src<I+1>" and aligned into the buffer~
   "out<I+1>": names by position, so any file name will do. */
struct object_name {
    char text[24];
};

static object_name name_of(const char *kind, int i) {
    object_name n;
    snprintf(n.text, sizeof n.text, "%s%d", kind, i + 1);
    return n;
}

/* What the module printed while it ran: every line goes to standard error; the outcome is
   read off them. */
struct run_outcome {
    int bangs;
    int errors;
    int faults;
};

static void collect_line(const char *line, void *ctx) {
    run_outcome *outcome = (run_outcome *)ctx;
    if (strcmp(line, "bang") == 0) {
        outcome->bangs++;
        return;
    }
    if (strncmp(line, "error: ", 7) == 0)
        outcome->errors++;
    if (strncmp(line, "fault: ", 7) == 0)
        outcome->faults++;
    fprintf(stderr, "%s\n", line);
}

/* The test hook: with $CRESTSYNC_TEST_PAUSE set to "STAGE:FIFO", the run stops at STAGE,
   writes the stage's name to the FIFO, and goes on once the FIFO has been opened for writing
   and closed. Tests act at that moment (a file appears, a signal arrives) without timing. */
static void test_pause(const char *stage) {
    const char *hook = getenv("CRESTSYNC_TEST_PAUSE");
    size_t n = strlen(stage);
    if (!hook || strncmp(hook, stage, n) != 0 || hook[n] != ':')
        return;
    /* Only a FIFO: the hook never writes into a file (an input, say) its path names. */
    int fd = open(hook + n + 1, O_WRONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0)
        return;
    ssize_t wrote = write(fd, stage, n);
    wrote += write(fd, "\n", 1);
    (void)wrote;
    close(fd);
    fd = open(hook + n + 1, O_RDONLY | O_CLOEXEC);
    char byte;
    while (fd >= 0 && read(fd, &byte, 1) > 0)
        ;
    if (fd >= 0)
        close(fd);
}

/* The last component of PATH. */
static const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int names_no_file(const char *name) {
    return name[0] == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

/* DIR and NAME joined by one slash. */
static char *join_path(const char *dir, const char *name) {
    size_t n = strlen(dir) + strlen(name) + 2;
    char *path = (char *)malloc(n);
    if (path)
        snprintf(path, n, "%s%s%s", dir, dir[strlen(dir) - 1] == '/' ? "" : "/", name);
    return path;
}

/* The output's name: the input's, or with --float the input's with the extension .wav. */
static char *output_name(const char *input, int as_float) {
    const char *base = base_name(input);
    const char *dot = strrchr(base, '.');
    if (!as_float || (dot && strcmp(dot, ".wav") == 0))
        return strdup(base);
    size_t stem = dot && dot != base ? (size_t)(dot - base) : strlen(base);
    char *name = (char *)malloc(stem + 5);
    if (name)
        snprintf(name, stem + 5, "%.*s.wav", (int)stem, base);
    return name;
}

/* Whether the bytes of IN bound its frames: an uncompressed coding, each sample its width in
   the file. A compressed file (FLAC, ALAC, ADPCM, ...) of a few bytes may hold any number of
   frames, and its header may claim any. */
static int size_bounds_frames(const sound_input *in) {
    if (in->raw_width)
        return 1;
    switch (in->info.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
        return 0;
    default:
        break;
    }
    switch (in->info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_DPCM_8:
    case SF_FORMAT_DPCM_16:
        return 1;
    default:
        return 0;
    }
}

/* Frames that file R holds at least, as far as its header and size tell: the header's count,
   but no more than its bytes could hold uncompressed (a header may claim any length); none
   for a compressed file, whose frames only its reading tells. */
static int64_t frames_at_least(const file_run *r) {
    const sound_input *in = &r->in;
    if (!size_bounds_frames(in))
        return 0;
    const int64_t header = in->info.frames == SF_COUNT_MAX ? 0 : in->info.frames;
    const int width = in->raw_width  ? in->raw_width
                      : in->bits > 0 ? (in->bits + 7) / 8
                                     : (int)sound_sample_size(in->kind);
    const int64_t fit = (int64_t)in->file.st_size / ((int64_t)width * in->info.channels);
    return header < fit ? header : fit;
}

/* The module's work room is at most 2^32 - 1 bytes, on every host: the read channels as
   doubles, and twice the longest. */
enum : int64_t {
    MOST_FRAMES_EACH = 0xFFFFFFFFll / 16, /* 268435455 */
    MOST_FRAMES_IN_ALL = 0xFFFFFFFFll / 8 /* 536870911 */
};

/* The limits of this run: the module's, or lower ones from the test hook
   $CRESTSYNC_TEST_FRAME_LIMITS ("EACH:ALL"), so that a test need not read hundreds of millions
   of frames to pass them. */
static void set_frame_limits(run_room *room) {
    room->most_each = MOST_FRAMES_EACH;
    room->most_in_all = MOST_FRAMES_IN_ALL;
    const char *hook = getenv("CRESTSYNC_TEST_FRAME_LIMITS");
    long long each = 0, all = 0;
    if (hook && sscanf(hook, "%lld:%lld", &each, &all) == 2) {
        if (each > 0 && each < room->most_each)
            room->most_each = each;
        if (all > 0 && all < room->most_in_all)
            room->most_in_all = all;
    }
}

/* Refuses a file of FRAMES frames the module would refuse for its size, or a run that has ALL
   frames so far: before it is read, from the headers, or (READ) as soon as its reading passes
   a limit. Returns 0, or 2 after one line on SAY. */
static int check_module_limits(FILE *say, const char *path, int64_t frames, int64_t all, int read) {
    const run_room *room = &room_of_run;
    const char *least = read ? "at least " : "";
    if (frames > room->most_each) {
        fprintf(say,
                "align: %s has %s%lld frames, more than the %lld one file may have to be "
                "aligned; nothing was written\n",
                path, least, (long long)frames, (long long)room->most_each);
        return 2;
    }
    if (all > room->most_in_all) {
        fprintf(say,
                "align: these files have %s%lld frames in all, more than the %lld that can be "
                "aligned at once; nothing was written\n",
                least, (long long)all, (long long)room->most_in_all);
        return 2;
    }
    return 0;
}

/* Opens every input and checks what can be checked before any work: a regular sound file of
   at most 2^31 - 1 frames, at the first file's rate as the containers hold it, with the read
   channel, with frames, and a format its output can take. Returns 0, or 2 after one line. */
static int open_inputs(const align_options *opt, file_run *runs) {
    int64_t all = 0;
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        r->path = opt->files[i];
        if (names_no_file(base_name(r->path))) {
            fprintf(stderr, "align: %s names no file\n", r->path);
            return 2;
        }
        char err[1024], why[512];
        /* libsndfile may print while it reads a header too. */
        const int chatter = chatter_begin();
        errno = 0;
        const int failed = sound_input_open(&r->in, r->path, SOUND_OPEN_RAW_LATER, err, sizeof err);
        /* A library that failed for want of memory tells of a fault it did not see. */
        const int short_of_memory = failed && errno == ENOMEM;
        chatter_end(chatter, "opening", r->path);
        if (short_of_memory) {
            fprintf(stderr, "align: out of memory reading %s\n", r->path);
            return 2;
        }
        if (failed) {
            fprintf(stderr, "align: %s\n", err);
            return 2;
        }
        const SF_INFO *info = &r->in.info;
        /* Shifts are counted in frames: files at other rates, as their containers hold them,
           would not line up, so they are refused. */
        if (!container_same_rate(&r->in.header, &runs[0].in.header)) {
            char rate[64], first[64];
            /* Rates as the containers hold them: an AIFF's 80 bits and a CAF's 64 may differ
               past a double's digits. */
            for (int exact = 0; exact < 2 && (exact == 0 || strcmp(rate, first) == 0); exact++) {
                container_rate_text(r->in.header.rate, exact, rate, sizeof rate);
                container_rate_text(runs[0].in.header.rate, exact, first, sizeof first);
            }
            fprintf(stderr,
                    "align: %s is at %s Hz but %s at %s Hz; only files of one rate can be "
                    "aligned\n",
                    r->path, rate, runs[0].path, first);
            return 2;
        }
        if (info->channels < opt->channel) {
            fprintf(stderr, "align: %s has %d channel%s, so it has no channel %d\n", r->path,
                    info->channels, info->channels == 1 ? "" : "s", (int)opt->channel);
            return 2;
        }
        if (info->frames == 0) {
            fprintf(stderr, "align: %s has no frames\n", r->path);
            return 2;
        }
        /* Before the choice of raw bytes, which may read a silent file to its end. */
        r->counted = frames_at_least(r);
        if (check_module_limits(stderr, r->path, r->counted, all += r->counted, 0) != 0)
            return 2;
        sound_input_choose_raw(&r->in);
        r->channels = opt->mono ? 1 : info->channels;
        r->format = sound_output_format(&r->in, r->channels, opt->as_float, why, sizeof why);
        if (r->format == 0 && opt->as_float) {
            fprintf(stderr, "align: cannot write %s as a 32-bit float WAV: %s\n", r->path, why);
            return 2;
        }
        if (r->format == 0) {
            fprintf(stderr,
                    "align: cannot write %s in its own format: %s (--float writes a "
                    "32-bit float WAV)\n",
                    r->path, why);
            return 2;
        }
        if (!(r->name = output_name(r->path, opt->as_float)) ||
            !(r->shown = join_path(opt->dir, r->name))) {
            fputs("align: out of memory\n", stderr);
            return 2;
        }
    }
    return 0;
}

/* The bytes a frame of file R takes in the module's job beside the longest file's: its read
   channel as it is stored, as the module's double and as a float target. */
static uint64_t bytes_per_frame(const file_run *r) {
    return sound_keep_width(sound_keep_format(&r->in)) + 8 + 4;
}

/* Lets the reading of file R (the context) hold FRAMES frames: those beyond the frames counted
   up front are counted now, against the module's limits and the memory there is, so that a
   file whose header does not bound its frames stops as soon as it passes them. Returns 0, or 2
   after one line on the file's stream. */
static int admit_frames(int64_t frames, void *ctx) {
    file_run *r = (file_run *)ctx;
    run_room *room = &room_of_run;
    const int64_t beyond = frames - r->admitted;
    if (beyond <= 0)
        return 0;
    const int64_t before = r->admitted;
    r->admitted = frames;
    const int64_t all = room->counted_all + room->extra_frames.fetch_add(beyond) + beyond;
    if (check_module_limits(r->say, r->path, frames, all, 1) != 0)
        return 2;
    /* The memory of frames its header gave was counted up front. */
    const int64_t counted = before > r->claimed ? before : r->claimed;
    if (frames <= counted)
        return 0;
    uint64_t bytes = (uint64_t)(frames - counted) * bytes_per_frame(r);
    int64_t longest = room->longest.load();
    while (frames > longest && !room->longest.compare_exchange_weak(longest, frames))
        ;
    if (frames > longest) /* the longest file now: the module's work room grows with it */
        bytes += (uint64_t)(frames - longest) * 16;
    if (room->need + room->extra_bytes.fetch_add(bytes) + bytes > room->have) {
        fprintf(r->say, "align: out of memory reading %s\n", r->path);
        return 2;
    }
    return 0;
}

/* Channel CHANNEL of input I into its wavestore~'s samples (or its spill), in the input's own
   sample format. Sets r->status (2 after one line). */
static void load_source(int i, void *arg) {
    const pool_ctx *ctx = (const pool_ctx *)arg;
    const align_options *opt = ctx->opt;
    file_run *r = &ctx->runs[i];
    FILE *say = begin_saying(r, "reading");
    if (!say)
        return;
    char err[1024];
    r->status = 2;
    r->admitted = r->counted;
    const int chatter = ctx->shared ? -1 : chatter_begin();
    chatter_file caught;
    chatter_file_begin(&caught);
    errno = 0;
    const int failed =
        sound_read_kept(&r->in, opt->channel - 1, sound_keep_format(&r->in), r->room, r->room_size,
                        &r->spill, &r->spill_size, admit_frames, r, err, sizeof err);
    /* A library that failed for want of memory tells of a damage it did not see. */
    const int short_of_memory = failed && errno == ENOMEM;
    chatter_file_end(&caught, say, "reading", r->path);
    if (!ctx->shared)
        chatter_end(chatter, "reading", r->path);
    if (failed == SOUND_READ_REFUSED)
        return;
    if (short_of_memory) {
        fprintf(say, "align: out of memory reading %s\n", r->path);
        return;
    }
    if (failed) {
        fprintf(say, "align: cannot read %s: %s\n", r->path, err);
        return;
    }
    r->frames = (int32_t)r->in.frames;
    if (r->frames == 0) {
        fprintf(say, "align: %s has no frames\n", r->path);
        return;
    }
    if (r->in.truncated)
        fprintf(say,
                "align: warning: %s is shorter than its header says; its %d readable "
                "frames are aligned\n",
                r->path, (int)r->frames);
    r->status = 0;
}

static int pick_sharing(int i, void *arg) {
    const pool_ctx *ctx = (const pool_ctx *)arg;
    return ctx->runs[i].shares == ctx->shared;
}

/* The pool's work WORK on every file: those that share on the pool's threads, libsndfile's
   printing on standard output caught for them all; then the others one at a time. */
static void each_file(const align_options *opt, file_run *runs, void (*work)(int, void *),
                      const char *when) {
    pool_ctx ctx = {opt, runs, 1, 1};
    int sharing = 0;
    for (int i = 0; i < opt->count; i++)
        sharing += runs[i].shares;
    const int threads = room_of_run.threads;
    /* Fewer files than threads: the spare ones help with the long files' copies. */
    ctx.threads_each = sharing < threads ? threads / (sharing ? sharing : 1) : 1;
    if (sharing) {
        const int chatter = chatter_begin_shared();
        file_pool_each(opt->count, threads, pick_sharing, work, &ctx);
        chatter_end_shared(chatter, when, sharing == 1 ? "a file" : "the files");
    }
    ctx.shared = 0;
    file_pool_each(opt->count, 1, pick_sharing, work, &ctx);
}

/* The wavestore~ source of input I with FRAMES frames, holding its kept samples, and a buffer~
   target beside it. Returns 0, or 2 (after one line on SAY, unless it is null). */
static int make_source(file_run *r, int i, int32_t frames, FILE *say) {
    const int32_t keep = sound_keep_format(&r->in);
    /* The module carries the rate into its targets, which the outputs do not use: the
       nearest float will do. */
    const double rate = (double)r->in.header.rate;
    host_object *src = standin_wavestore_new(name_of("src", i).text, keep, frames, 1, rate);
    if (!src || !standin_buffer_new(name_of("out", i).text, 1, 1, (float)rate)) {
        if (say)
            fprintf(say, "align: out of memory reading %s\n", r->path);
        return 2;
    }
    r->room = standin_samples(src);
    r->room_size = (size_t)frames * sound_keep_width(keep);
    return 0;
}

/* The address space the process has mapped now, in bytes; 0 when it cannot be told. */
static uint64_t mapped_now(void) {
    unsigned long long pages = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (f && fscanf(f, "%llu", &pages) != 1)
        pages = 0;
    if (f)
        fclose(f);
    return (uint64_t)pages * (uint64_t)sysconf(_SC_PAGESIZE);
}

/* What a run maps beside its samples, under an address-space limit (where every mapping
   counts, touched or not). */
enum : uint64_t {
    MODULE_BYTES = 2u << 20,        /* the module, loaded after the check, and its instance */
    BESIDE_BYTES = 4u << 20,        /* the heap's fragments; stdio's, the report's, the plot's */
    THREAD_WORK_BYTES = 2u << 20,   /* a thread's blocks for the file it works on: the reading's,
                                       or the writing's with its encoder and read-back */
    FILE_BYTES = 64u << 10,         /* kept with each file for the run: its lines, its names */
    FLAC_CHANNEL_BYTES = 256u << 10 /* a FLAC decoder's buffers for a channel of blocks of up
                                       to 16384 frames, made at the first frame and kept */
};

/* Refuses up front a run whose files need more memory than there is (memory and swap, or the
   process's address-space limit), rather than failing midway: each file's read channel is
   held as it is stored, as the module's doubles and as a float target, beside the module's
   work room for the longest. Under an address-space limit the run also needs what is mapped
   already, the module, each file's and each thread's buffers and each thread's stack: the
   pool takes as many threads as there is room for, down to the calling one alone. A file
   whose bytes do not bound its frames (FLAC, ALAC, ...) counts here the frames its header
   gives, up to the most one file may have: a run of such files whose headers are true is
   refused here or aligned, never stopped midway. Its reading counts the frames beyond those
   against the same room (admit_frames), and takes memory only for the frames it holds (a
   header that claims more than the file holds costs the room of what it claims). Returns 0,
   or 2 after one line. */
static int check_memory(const align_options *opt, file_run *runs) {
    run_room *room = &room_of_run;
    uint64_t need = 0, files = 0;
    int64_t longest = 0, all = 0;
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        int64_t claimed = r->counted ? 0 : r->in.info.frames;
        r->claimed = claimed > 0 && claimed <= room->most_each ? claimed : 0;
        const int64_t frames = r->counted > r->claimed ? r->counted : r->claimed;
        need += (uint64_t)frames * bytes_per_frame(r);
        longest = frames > longest ? frames : longest;
        all += r->counted;
        files += FILE_BYTES;
        if (r->in.flac)
            files += (uint64_t)r->in.info.channels * FLAC_CHANNEL_BYTES;
    }
    need += (uint64_t)longest * 16;
    struct sysinfo si;
    uint64_t have = UINT64_MAX;
    if (sysinfo(&si) == 0)
        have = ((uint64_t)si.totalram + (uint64_t)si.totalswap) * si.mem_unit;
    int threads = file_pool_threads();
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        (uint64_t)limit.rlim_cur < have) {
        have = (uint64_t)limit.rlim_cur;
        need += mapped_now() + MODULE_BYTES + BESIDE_BYTES + files;
        const uint64_t stack = FILE_POOL_STACK_BYTES + (uint64_t)sysconf(_SC_PAGESIZE);
        /* Each thread but the calling one has its stack; the copies of a long file take only
           the threads the files leave. */
        while (threads > 1 && need + threads * THREAD_WORK_BYTES + (threads - 1) * stack > have)
            threads--;
        need += threads * THREAD_WORK_BYTES + (threads - 1) * stack;
    }
    room->have = have;
    room->need = need;
    room->counted_all = all;
    room->threads = threads;
    room->extra_frames = 0;
    room->extra_bytes = 0;
    room->longest = longest;
    if (need <= have)
        return 0;
    fprintf(stderr,
            "align: these files need at least %llu MiB of memory to be aligned, more than the "
            "%llu MiB there are for this process; nothing was written\n",
            /* The need rounded up and the room down, so that the one is more than the other
               as the line says. */
            (unsigned long long)((need + (1u << 20) - 1) >> 20), (unsigned long long)(have >> 20));
    return 2;
}

/* Channel CHANNEL of every input into its wavestore~ source, in the input's own sample format,
   and a buffer~ target beside it: the sources are made for the frames their headers give and
   read into on the pool's threads; one that read otherwise is made again. Returns 0, or 2
   after one line. */
static int load_sources(const align_options *opt, file_run *runs) {
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        r->shares = coding_shares(r->in.info.format) && coding_shares(r->format);
        /* One that cannot be made now is read into the spill and made again in its turn,
           which tells its fault after any earlier file's; so is one whose header does not
           bound its frames, for which no room is taken before they are read. */
        if (r->counted == 0 || make_source(r, i, (int32_t)r->counted, nullptr) != 0) {
            r->room = nullptr;
            r->room_size = 0;
        }
    }
    each_file(opt, runs, load_source, "reading");
    int status = 0;
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        if (status != 0) {
            forget(r);
            continue;
        }
        status = tell(r);
        const size_t width = sound_keep_width(sound_keep_format(&r->in));
        const size_t bytes = (size_t)r->frames * width;
        if (status != 0 || (r->room && bytes == r->room_size))
            continue;
        /* Read otherwise than the header said: the source made again with the frames read,
           which are in the spill when more than the room held. */
        const int spilled = bytes > r->room_size;
        void *kept = spilled ? r->spill : malloc(bytes);
        if (kept && !spilled)
            memcpy(kept, r->room, bytes);
        if (!kept) {
            fprintf(stderr, "align: out of memory reading %s\n", r->path);
            status = 2;
            continue;
        }
        status = make_source(r, i, r->frames, stderr);
        if (status == 0)
            memcpy(r->room, kept, bytes);
        /* The spill is done with: the module's job needs its room. */
        free(kept);
        if (spilled) {
            r->spill = nullptr;
            r->spill_size = 0;
        }
    }
    return status;
}

static void set_symbol(host_atom *a, const char *text) {
    a->type = HOST_ARG_SYM;
    a->w.s = gensym(text);
}

/* The first index of largest magnitude; 0 when nothing is above zero. */
static int32_t peak_index(const float *v, int32_t n) {
    double level = 0.0;
    int32_t at = 0;
    for (int32_t i = 0; i < n; i++) {
        double a = fabs((double)v[i]);
        if (a > level) {
            level = a;
            at = i;
        }
    }
    return at;
}

/* The module aligns the sources into the targets. Returns 0 after its bang, 1 when it
   reported an error (its lines and the legend of its names on standard error). */
static int run_module(const align_options *opt, file_run *runs, int32_t *common) {
    host_atom args[6];
    set_symbol(&args[0], "@readchan");
    atom_setlong(&args[1], 1);
    set_symbol(&args[2], "@writechan");
    atom_setlong(&args[3], 1);
    set_symbol(&args[4], "@resize");
    atom_setlong(&args[5], 1);
    if (session_new_instance("crestsync~", 6, args) != 0) {
        fputs("align: the module made no crestsync~ instance\n", stderr);
        return 1;
    }
    host_atom *names = (host_atom *)calloc((size_t)opt->count * 2, sizeof *names);
    if (!names) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    for (int i = 0; i < opt->count; i++) {
        set_symbol(&names[i], name_of("out", i).text);
        set_symbol(&names[opt->count + i], name_of("src", i).text);
    }
    run_outcome outcome = {0, 0, 0};
    standin_set_line_sink(collect_line, &outcome);
    session_send("alignto", opt->count * 2, names);
    standin_set_line_sink(nullptr, nullptr);
    free(names);
    if (outcome.bangs != 1 || outcome.errors || outcome.faults) {
        for (int i = 0; i < opt->count; i++)
            fprintf(stderr, "src%d, out%d: %s\n", i + 1, i + 1, runs[i].path);
        fputs("align: the module did not align the files; nothing was written\n", stderr);
        return 1;
    }
    /* The module's shifts: each target is its source behind leading zeros. The file it did
       not shift has its peak on the common index; every other peak lies that shift before.
       The writing checks each target against its input, sample for sample. */
    int unshifted = -1;
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        host_object *out = standin_bound(name_of("out", i).text);
        r->target = (const float *)standin_samples(out);
        r->shift = (int32_t)((int64_t)standin_frames(out) - r->frames);
        if (standin_channels(out) != 1 || r->shift < 0) {
            fprintf(stderr,
                    "align: the module wrote %d frames for %s, fewer than it has; "
                    "nothing was written\n",
                    (int)standin_frames(out), r->path);
            return 1;
        }
        if (r->shift == 0 && unshifted < 0)
            unshifted = i;
    }
    *common = unshifted < 0 ? -1 : peak_index(runs[unshifted].target, runs[unshifted].frames);
    for (int i = 0; i < opt->count; i++) {
        file_run *r = &runs[i];
        r->peak = *common - r->shift;
        if (unshifted < 0 || r->peak < 0 || r->peak >= r->frames) {
            fprintf(stderr,
                    "align: the module shifted %s by %d frames, which puts no peak on "
                    "the common index; nothing was written\n",
                    r->path, (int)r->shift);
            return 1;
        }
    }
    return 0;
}

/* Output I into its temporary. Sets r->status: 0, 1 when the output would not be what the
   module wrote, 2 after a write error (one line). */
static void write_output(int i, void *arg) {
    const pool_ctx *ctx = (const pool_ctx *)arg;
    const align_options *opt = ctx->opt;
    file_run *r = &ctx->runs[i];
    FILE *say = begin_saying(r, "writing");
    if (!say)
        return;
    char err[1024] = "";
    r->status = 2;
    if (!sound_output_fits(r->format, r->channels, (int64_t)r->frames + r->shift, err,
                           sizeof err)) {
        fprintf(say, "align: cannot write %s: %s\n", r->shown, err);
        return;
    }
    const int only = opt->mono ? opt->channel - 1 : -1;
    sound_output out;
    const int chatter = ctx->shared ? -1 : chatter_begin();
    chatter_file caught;
    chatter_file_begin(&caught);
    int copied = COPY_FAILED, verified = 0, unread = 0;
    errno = 0;
    if (sound_output_open(&out, places_fd(i), r->format, &r->in, r->channels, only, err,
                          sizeof err) == 0) {
        copied = sound_copy_delayed(&r->in, &out, r->shift, only, opt->channel - 1, r->target,
                                    ctx->threads_each, err, sizeof err);
        /* A test hook: the encoder prints, as libsndfile's ALAC encoder does at times. */
        if (getenv("CRESTSYNC_TEST_CHATTER"))
            printf("compressed frame too big: 1 vs. 0\n");
        char close_err[512] = "";
        if (sound_output_close(&out, close_err, sizeof close_err) != 0 && copied == COPY_OK) {
            copied = COPY_FAILED;
            snprintf(err, sizeof err, "%s", close_err);
        }
        /* A test hook: the output loses its last bytes, as a write that failed unseen
           would leave it. */
        if (copied == COPY_OK && getenv("CRESTSYNC_TEST_LOSE_LAST_BYTES")) {
            struct stat st;
            if (fstat(places_fd(i), &st) == 0 && ftruncate(places_fd(i), st.st_size - 64) != 0)
                copied = COPY_FAILED;
        }
        unread = copied == COPY_OK
                     ? sound_output_verify(&out, (int64_t)r->frames + r->shift, err, sizeof err)
                     : 0;
        verified = copied == COPY_OK && unread == 0;
    }
    /* A library that failed for want of memory (the encoder's, a read-back's decoder) tells of
       a fault of the format or the input it did not see. */
    const int short_of_memory = !verified && errno == ENOMEM;
    if (copied == COPY_FAILED && !short_of_memory && sound_output_no_room(places_fd(i)))
        snprintf(err, sizeof err, "%s", strerror(ENOSPC));
    chatter_file_end(&caught, say, "writing", r->shown);
    if (!ctx->shared)
        chatter_end(chatter, "writing", r->shown);
    if (short_of_memory) {
        fprintf(say, "align: out of memory writing %s\n", r->shown);
        return;
    }
    if (unread == 2) { /* not the format's fault: out of descriptors, or of room */
        fprintf(say, "align: cannot write %s: %s\n", r->shown, err);
        return;
    }
    if (copied == COPY_OK && !verified) {
        fprintf(say,
                "align: cannot write %s in its own format: %s (--float writes a "
                "32-bit float WAV)\n",
                r->shown, err);
        return;
    }
    /* Any change to the input meanwhile, in any channel, shows in its size or times. One of
       its change time alone may have left its bytes as they were (a rename, a chmod) or not
       (times put back after a rewrite; the kernel's copy reads the file again after the
       check): they cannot be shown to be, and it is said so. */
    const int unchanged = copied == COPY_OK ? sound_input_unchanged(&r->in) : 1;
    if (unchanged == SOUND_INODE_CHANGED) {
        fprintf(say,
                "align: %s was renamed, linked or given other permissions, attributes or times "
                "while it was aligned (its change time moved), so its other channels cannot be "
                "shown to hold what was read; nothing was written\n",
                r->path);
        r->status = 1;
        return;
    }
    if (!unchanged)
        copied = COPY_DIFFERS;
    if (copied == COPY_DIFFERS) {
        fprintf(say,
                "align: %s no longer holds what the module aligned (did it change?); "
                "nothing was written\n",
                r->path);
        r->status = 1;
        return;
    }
    if (copied != COPY_OK) {
        fprintf(say, "align: cannot write %s: %s\n", r->shown, err);
        return;
    }
    r->status = 0;
}

/* Every output into its temporary (on the pool's threads; the first fault told in the files'
   order), and the plot. Returns 0, 1 when an output would not be what the module wrote, 2
   after a write error. */
static int write_outputs(const align_options *opt, file_run *runs, int32_t common) {
    each_file(opt, runs, write_output, "writing");
    int status = 0;
    for (int i = 0; i < opt->count; i++) {
        if (status != 0)
            forget(&runs[i]);
        else
            status = tell(&runs[i]);
    }
    if (status != 0)
        return status;
    if (!opt->plot)
        return 0;
    svg_plot_row *rows = (svg_plot_row *)calloc((size_t)opt->count, sizeof *rows);
    int fd = dup(places_fd(opt->count));
    FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    int failed = !rows || !f;
    for (int i = 0; !failed && i < opt->count; i++) {
        /* The input's read channel as the module read it: the target behind its shift, as the
           writing has just checked. */
        rows[i].label = base_name(runs[i].path);
        rows[i].before = runs[i].target + runs[i].shift;
        rows[i].before_frames = runs[i].frames;
        rows[i].after = runs[i].target;
        rows[i].after_frames = runs[i].frames + runs[i].shift;
        rows[i].peak = runs[i].peak;
    }
    /* The rate as the container holds it, as the report tells it (libsndfile's is whole Hz,
       and held within its limits). */
    char rate[64];
    container_rate_text(runs[0].in.header.rate, 0, rate, sizeof rate);
    if (!failed)
        failed = svg_plot_write(f, rows, opt->count, common, (double)runs[0].in.header.rate, rate);
    if (f && fclose(f) != 0)
        failed = 1;
    else if (!f && fd >= 0)
        close(fd);
    free(rows);
    if (failed) {
        fprintf(stderr, "align: cannot write %s: %s\n", opt->plot, strerror(errno ? errno : EIO));
        return 2;
    }
    return 0;
}

/* A warning for every file whose read channel has nothing above zero: it aligns on frame 0. */
static void warn_silent(const align_options *opt, const file_run *runs) {
    for (int i = 0; i < opt->count; i++) {
        const file_run *r = &runs[i];
        const float *read = r->target + r->shift;
        int32_t k = 0;
        while (k < r->frames && !(fabsf(read[k]) > 0.0f))
            k++;
        if (k == r->frames)
            fprintf(stderr,
                    "align: warning: channel %d of %s has no sample above zero as a 32-bit float "
                    "(it is silent, below the float range, or not a number); it is aligned as if "
                    "its peak were frame 0\n",
                    (int)opt->channel, r->path);
    }
}

static int report(const align_options *opt, const file_run *runs, int32_t common) {
    /* A warning that could not be shown fails the run before any success is reported. */
    if (ferror(stderr))
        return 2;
    report_row *rows = (report_row *)calloc((size_t)opt->count, sizeof *rows);
    if (!rows) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    for (int i = 0; i < opt->count; i++) {
        rows[i].input = runs[i].path;
        rows[i].output = runs[i].shown;
        rows[i].peak = runs[i].peak;
        rows[i].shift = runs[i].shift;
        rows[i].frames = (int64_t)runs[i].frames + runs[i].shift;
        rows[i].channels = runs[i].channels;
    }
    if (opt->json)
        report_json(stdout, rows, opt->count, common);
    else
        report_table(stdout, rows, opt->count, common, opt->plot);
    free(rows);
    /* A report that did not arrive is a failed run, and so is a lost warning. */
    if (fflush(stdout) != 0 || ferror(stdout)) {
        const int lost = errno ? errno : EIO;
        places_abandon(); /* first, to tell whether it could take everything away */
        fprintf(stderr, "align: cannot write the report: %s; %s\n", strerror(lost),
                places_left() ? "the files named above could not be removed"
                              : "nothing was written");
        return 2;
    }
    return ferror(stderr) ? 2 : 0;
}

/* Refuses up front a run that would run out of descriptors midway: every file and the plot
   hold three for the run (an input, a handle on it, a temporary); each of the pool's threads
   opens up to four more for the file it works on (a read-back and its copies), and a few come
   and go beside them (the module, the folders). Returns 0, or 2 after one line. */
static int check_descriptors(int files, int plot) {
    enum { EACH = 3, EACH_THREAD = 4, BESIDE = 8 };
    const long need = (long)(files + plot) * EACH + FILE_POOL_MOST_THREADS * EACH_THREAD + BESIDE;
    const long spare = file_pool_spare_descriptors();
    if (spare >= need)
        return 0;
    fprintf(stderr,
            "align: %d file%s%s take%s about %ld open files at once, but only %ld more may be "
            "opened (ulimit -n)\n",
            files, files == 1 ? "" : "s", plot ? " and the plot" : "",
            files == 1 && !plot ? "s" : "", need, spare < 0 ? 0 : spare);
    return 2;
}

/* The run after the options: returns the exit status. */
static int align_run(const align_options *opt, file_run *runs) {
    set_frame_limits(&room_of_run);
    room_of_run.threads = 1;
    const int places = opt->count + (opt->plot ? 1 : 0);
    if (check_descriptors(opt->count, opt->plot ? 1 : 0) != 0)
        return 2;
    if (places_begin(places, opt->force) != 0) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    int status = open_inputs(opt, runs);
    if (status == 0)
        status = check_memory(opt, runs);
    if (status == 0 && opt->plot && names_no_file(base_name(opt->plot))) {
        fprintf(stderr, "align: --plot %s names no file\n", opt->plot);
        status = 2;
    }
    place_input *inputs = (place_input *)calloc((size_t)opt->count, sizeof *inputs);
    if (status == 0 && !inputs) {
        fputs("align: out of memory\n", stderr);
        status = 2;
    }
    if (status == 0) {
        for (int i = 0; i < opt->count; i++) {
            places_set(i, runs[i].shown, opt->dir, runs[i].name, runs[i].path, 1, &runs[i].in.file);
            inputs[i].path = runs[i].path;
            inputs[i].file = runs[i].in.file;
        }
        /* The plot draws every input: it is as private as the most private of them. */
        struct stat all = runs[0].in.file;
        for (int i = 1; i < opt->count; i++)
            all.st_mode &= runs[i].in.file.st_mode;
        if (opt->plot)
            places_set(opt->count, opt->plot, nullptr, nullptr, opt->plot, 0, &all);
        status = places_prepare(inputs, opt->count);
    }
    free(inputs);
    char err[1024];
    if (status == 0 && session_load_module(nullptr, err, sizeof err) != 0) {
        fprintf(stderr, "align: %s\n", err);
        status = 1;
    }
    if (status == 0)
        status = load_sources(opt, runs);
    int32_t common = 0;
    if (status == 0)
        status = run_module(opt, runs, &common);
    if (status == 0) {
        warn_silent(opt, runs);
        test_pause("aligned");
        status = write_outputs(opt, runs, common);
    }
    if (status == 0) {
        test_pause("written");
        status = places_place_all();
    }
    if (status == 0) {
        test_pause("placed");
        /* The rest is the report and the commit: a signal now would undo a run whose success
           has been printed, so none is taken until the end. */
        places_hold_signals();
        status = report(opt, runs, common);
    }
    if (status == 0)
        places_commit();
    else
        places_abandon();
    return status;
}

int align_files_main(int argc, char **argv) {
    /* Under an address-space limit the pool's threads share one malloc arena: each arena of
       its own would reserve 64 MiB of it. */
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
    file_pool_raise_descriptors();
    /* A pipe or terminal that another process sharing it made non-blocking would fail the
       report with EAGAIN as soon as its reader lags: the run's own writes wait, as a
       blocking stream's do, and the streams are left as they were found. */
    int stream_flags[3] = {-1, -1, -1};
    for (int fd = 1; fd <= 2; fd++) {
        stream_flags[fd] = fcntl(fd, F_GETFL);
        if (stream_flags[fd] >= 0 && (stream_flags[fd] & O_NONBLOCK))
            fcntl(fd, F_SETFL, stream_flags[fd] & ~O_NONBLOCK);
    }
    align_options opt;
    opt.files = (char **)calloc((size_t)argc + 1, sizeof *opt.files);
    if (!opt.files) {
        fputs("align: out of memory\n", stderr);
        return 2;
    }
    int status = align_options_parse(argc, argv, &opt);
    file_run *runs = status < 0 ? (file_run *)calloc((size_t)opt.count, sizeof *runs) : nullptr;
    if (status < 0 && !runs) {
        fputs("align: out of memory\n", stderr);
        status = 2;
    }
    if (status < 0)
        status = align_run(&opt, runs);
    for (int i = 0; runs && i < opt.count; i++) {
        sound_input_close(&runs[i].in);
        forget(&runs[i]);
        free(runs[i].spill);
        free(runs[i].name);
        free(runs[i].shown);
    }
    free(runs);
    free(opt.files);
    fflush(stdout);
    for (int fd = 1; fd <= 2; fd++)
        if (stream_flags[fd] >= 0 && (stream_flags[fd] & O_NONBLOCK))
            fcntl(fd, F_SETFL, stream_flags[fd]);
    return status;
}

void align_files_abandon(void) {
    places_abandon();
}

#else

void align_files_abandon(void) {}

int align_files_main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    fprintf(stderr, "align: sound files are not supported in this build\n");
    return 2;
}

#endif
