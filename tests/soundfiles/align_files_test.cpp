// `crestsync-host align` end to end: files generated here in every sample format go through
// the module; the outputs are checked sample by sample, and the safety rules and exit codes
// are checked on what is (and is not) left on disk.
#include <gtest/gtest.h>
#include <math.h>
#include <sndfile.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct run_result {
    int status;
    std::string out, err;
};

std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

/* A fresh directory under the test's working directory. */
std::string fresh_dir() {
    char name[] = "align-XXXXXX";
    EXPECT_TRUE(mkdtemp(name));
    return std::string(name);
}

/* Runs crestsync-host align ARGS in DIR, capturing both streams. */
run_result run_align(const std::string &dir, const std::vector<std::string> &args) {
    const char *host = getenv("CRESTSYNC_HOST");
    run_result r = {-1, "", ""};
    if (!host) {
        ADD_FAILURE() << "CRESTSYNC_HOST is not set";
        return r;
    }
    std::string out = dir + "/.stdout", err = dir + "/.stderr";
    char absolute[4096];
    if (!realpath(host, absolute)) {
        ADD_FAILURE() << "no driver at " << host;
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr) ||
            chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<char *> argv;
        argv.push_back(absolute);
        argv.push_back((char *)"align");
        for (const std::string &a : args)
            argv.push_back((char *)a.c_str());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = slurp(out);
    r.err = slurp(err);
    unlink(out.c_str());
    unlink(err.c_str());
    return r;
}

std::string describe(const run_result &r) {
    return "exit " + std::to_string(r.status) + "\nstdout:\n" + r.out + "stderr:\n" + r.err;
}

/* One input: its sample format, channels, and per channel the index of a full-scale peak
   (negative on odd channels) above a small ramp. */
struct input_file {
    std::string name;
    int subformat;
    int32_t channels;
    int32_t frames;
    std::vector<int32_t> peaks;
};

/* The sample written at FRAME of CHANNEL, in -1..1, exactly representable in every format
   used here (multiples of 2^-12 below 1). */
double sample_at(const input_file &f, int32_t channel, int32_t frame) {
    if (frame == f.peaks[channel])
        return channel % 2 ? -0.875 : 0.875;
    return ((frame * 7 + channel * 3) % 64 - 32) / 4096.0;
}

void write_input(const std::string &dir, const input_file &f, int rate = 48000) {
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = f.channels;
    info.format = SF_FORMAT_WAV | f.subformat;
    std::string path = dir + "/" + f.name;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf) << path << ": " << sf_strerror(NULL);
    /* Integers go in through the left-justified int interface, which keeps them exact. */
    std::vector<float> floats;
    std::vector<int> ints;
    for (int32_t k = 0; k < f.frames; k++) {
        for (int32_t c = 0; c < f.channels; c++) {
            floats.push_back((float)sample_at(f, c, k));
            ints.push_back((int)(sample_at(f, c, k) * 2147483648.0));
        }
    }
    floats.push_back(0.0f);
    ints.push_back(0);
    if (f.subformat == SF_FORMAT_FLOAT)
        ASSERT_EQ(sf_writef_float(sf, floats.data(), f.frames), f.frames);
    else
        ASSERT_EQ(sf_writef_int(sf, ints.data(), f.frames), f.frames);
    sf_close(sf);
}

/* Reads a mono float output: its samples, or a failure naming the file. */
std::vector<float> read_output(const std::string &path, int *rate) {
    SF_INFO info = {};
    SNDFILE *sf = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> v;
    if (!sf) {
        ADD_FAILURE() << "cannot read " << path;
        return v;
    }
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << path;
    EXPECT_EQ(info.channels, 1) << path;
    *rate = info.samplerate;
    v.resize((size_t)info.frames);
    EXPECT_EQ(sf_readf_float(sf, v.data(), info.frames), info.frames);
    sf_close(sf);
    return v;
}

const std::vector<input_file> MIXED = {
    {"a16.wav", SF_FORMAT_PCM_16, 1, 300, {40}},
    {"b24 stereo.wav", SF_FORMAT_PCM_24, 2, 257, {100, 7}},
    {"c32.wav", SF_FORMAT_PCM_32, 1, 5, {2}},
    {"d-float.wav", SF_FORMAT_FLOAT, 3, 128, {9, 60, 127}},
};

/* Each output holds its input's channel behind (common - peak) zeros, bit for bit, and every
   peak sits at the common index; the table reports the same numbers. */
TEST(AlignFiles, AlignsEveryFormatOnTheLatestPeak) {
    for (int32_t channel = 1; channel <= 2; channel++) {
        std::string dir = fresh_dir();
        std::vector<input_file> files;
        std::vector<std::string> args = {"--channel", std::to_string(channel)};
        for (const input_file &f : MIXED) {
            if (f.channels < channel)
                continue;
            files.push_back(f);
            write_input(dir, f);
            args.push_back(f.name);
        }
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << describe(r);
        int32_t common = 0;
        for (const input_file &f : files)
            common = f.peaks[channel - 1] > common ? f.peaks[channel - 1] : common;
        EXPECT_NE(r.out.find("common peak index: " + std::to_string(common) + "\n"),
                  std::string::npos)
            << describe(r);
        for (const input_file &f : files) {
            int32_t peak = f.peaks[channel - 1], shift = common - peak;
            std::string what = f.name + " channel " + std::to_string(channel);
            char row[160];
            snprintf(row, sizeof row, "%-14s  %8d  %8d  %8d\n", f.name.c_str(), (int)peak,
                     (int)shift, (int)(f.frames + shift));
            EXPECT_NE(r.out.find(row), std::string::npos) << what << "\n" << describe(r);
            int rate = 0;
            std::vector<float> got = read_output(dir + "/aligned/" + f.name, &rate);
            EXPECT_EQ(rate, 48000) << what;
            ASSERT_EQ(got.size(), (size_t)(f.frames + shift)) << what;
            for (int32_t k = 0; k < (int32_t)got.size(); k++) {
                float want = k < shift ? 0.0f : (float)sample_at(f, channel - 1, k - shift);
                if (memcmp(&got[k], &want, 4) != 0) {
                    ADD_FAILURE() << what << ": first difference at index " << k << ": got "
                                  << got[k] << ", want " << want;
                    break;
                }
            }
        }
    }
}

/* Usage errors, unreadable inputs, refused outputs and module errors: the exit status, one
   line naming the culprit, the inputs untouched and no output written. */
TEST(AlignFiles, RefusalsWriteNothing) {
    struct refusal {
        const char *what;
        std::vector<std::string> args;
        int status;
        const char *says; /* in stderr, or for module errors in stdout */
    } cases[] = {
        {"no files", {}, 2, "no files given"},
        {"unknown option", {"--frobnicate", "a16.wav"}, 2, "unknown option --frobnicate"},
        {"channel out of range", {"--channel", "5", "a16.wav"}, 2, "--channel takes 1 to 4"},
        {"channel not a number", {"--channel", "two", "a16.wav"}, 2, "not two"},
        {"missing value", {"a16.wav", "-o"}, 2, "-o needs a value"},
        {"options after files", {"a16.wav", "--channel", "3"}, 2, "a16.wav has 1 channel"},
        {"option without value", {"--plot"}, 2, "--plot needs a value"},
        {"missing file", {"a16.wav", "nope.wav"}, 2, "cannot read nope.wav"},
        {"not a sound file", {"a16.wav", "text.wav"}, 2, "cannot read text.wav"},
        {"a directory", {"a16.wav", "sub/"}, 2, "sub/ names no file"},
        {"channel beyond the file",
         {"--channel", "2", "b24.wav", "a16.wav"},
         2,
         "a16.wav has 1 channel, so it has no channel 2"},
        {"output is the input", {"-o", ".", "a16.wav"}, 2, "it is the input a16.wav"},
        {"output is the input through ./", {"-o", "./", "./a16.wav"}, 2, "it is the input"},
        {"output is the input, forced",
         {"--force", "-o", "sub", "sub/a16.wav"},
         2,
         "it is the input sub/a16.wav"},
        {"output is another input, forced",
         {"--force", "-o", "sub", "b24.wav", "sub/a16.wav"},
         2,
         "it is the input sub/a16.wav"},
        {"plot is an input",
         {"--plot", "b24.wav", "a16.wav", "b24.wav"},
         2,
         "it is the input b24.wav"},
        {"two inputs, one output", {"a16.wav", "sub/a16.wav"}, 2, "would both be written"},
        {"plot on an output", {"--plot", "aligned/a16.wav", "a16.wav"}, 2, "would both be written"},
        {"different rates",
         {"a16.wav", "slow.wav"},
         2,
         "slow.wav is at 44100 Hz but a16.wav at 48000 Hz"},
        {"too many files", std::vector<std::string>(129, "a16.wav"), 2, "at most 128 files"},
        {"zero-length input", {"a16.wav", "empty.wav"}, 1, "buffer src2 has zero length"},
    };
    for (const refusal &c : cases) {
        std::string dir = fresh_dir();
        write_input(dir, {"a16.wav", SF_FORMAT_PCM_16, 1, 300, {40}});
        write_input(dir, {"b24.wav", SF_FORMAT_PCM_24, 2, 30, {5, 6}});
        write_input(dir, {"empty.wav", SF_FORMAT_PCM_16, 1, 0, {0}});
        write_input(dir, {"slow.wav", SF_FORMAT_PCM_16, 1, 20, {3}}, 44100);
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0777), 0);
        write_input(dir, {"sub/a16.wav", SF_FORMAT_PCM_16, 1, 10, {3}});
        std::ofstream(dir + "/text.wav") << "not a sound file\n";
        const char *inputs[] = {"a16.wav",     "b24.wav",  "empty.wav",
                                "sub/a16.wav", "text.wav", "slow.wav"};
        std::vector<std::string> before;
        for (const char *in : inputs)
            before.push_back(slurp(dir + "/" + in));

        run_result r = run_align(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << describe(r);
        const std::string &text = c.status == 1 ? r.out : r.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.what << "\n" << describe(r);
        EXPECT_FALSE(exists(dir + "/aligned")) << c.what;
        for (size_t i = 0; i < before.size(); i++)
            EXPECT_EQ(slurp(dir + "/" + inputs[i]), before[i]) << c.what << ": " << inputs[i];
    }
}

/* An existing output stays as it was without --force and is replaced with it; no temporary
   file is left behind either way. */
TEST(AlignFiles, ExistingOutputsNeedForce) {
    std::string dir = fresh_dir();
    write_input(dir, {"a.wav", SF_FORMAT_PCM_16, 1, 50, {10}});
    write_input(dir, {"b & <c>.wav", SF_FORMAT_FLOAT, 1, 50, {20}});
    ASSERT_EQ(mkdir((dir + "/out").c_str(), 0777), 0);
    std::ofstream(dir + "/out/b & <c>.wav") << "precious\n";

    run_result r = run_align(dir, {"-o", "out", "a.wav", "b & <c>.wav"});
    EXPECT_EQ(r.status, 2) << describe(r);
    EXPECT_NE(r.err.find("out/b & <c>.wav exists (use --force to overwrite it)"), std::string::npos)
        << describe(r);
    EXPECT_EQ(slurp(dir + "/out/b & <c>.wav"), "precious\n");
    EXPECT_FALSE(exists(dir + "/out/a.wav"));

    r = run_align(dir, {"--force", "-o", "out", "--plot", "out/plot.svg", "a.wav", "b & <c>.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    int rate = 0;
    EXPECT_EQ(read_output(dir + "/out/b & <c>.wav", &rate).size(), 50u);
    EXPECT_EQ(read_output(dir + "/out/a.wav", &rate).size(), 60u);
    std::string svg = slurp(dir + "/out/plot.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    EXPECT_NE(svg.find(">a.wav</text>"), std::string::npos);
    EXPECT_NE(svg.find(">b &amp; &lt;c&gt;.wav</text>"), std::string::npos);
    EXPECT_NE(svg.find("common peak 20"), std::string::npos);
    std::string listing;
    std::vector<std::string> names = {"a.wav", "b & <c>.wav", "plot.svg"};
    for (const std::string &n : names)
        EXPECT_TRUE(exists(dir + "/out/" + n)) << n;
    /* Only the three outputs are there: no temporary names left over. */
    FILE *ls = popen(("ls -A '" + dir + "/out'").c_str(), "r");
    char line[256];
    int entries = 0;
    while (ls && fgets(line, sizeof line, ls))
        entries++;
    if (ls)
        pclose(ls);
    EXPECT_EQ(entries, 3);
}

} // namespace
