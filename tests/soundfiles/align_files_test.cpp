// `crestsync-host align` as its users meet it: files in several containers and codings go
// through the module and come out with every channel and their own format, bit for bit
// behind the shift of their read channel; the modes, the report, the conventions of the
// command line, awkward inputs and the plot; and refusals that write nothing.
#include "../../soundtool/file_pool.h"
#include "align_harness.h"

#include <ctype.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::vector<fixture> MIXED = {
    {"stereo24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 300, {40, 250}},
    {"pair16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 200, {120, 10}},
    {"mono32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 90, {5}},
    {"three.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 128, {9, 60, 127}},
    {"quad.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 4, 64, {30, 1, 2, 3}},
    {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 50, {45}},
    {"law.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 2, 70, {12, 13}},
    {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 80, {11, 3}},
    {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 90, {14, 40}},
    {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 1, 90, {20}},
    {"dwvw16.aiff", SF_FORMAT_AIFF | SF_FORMAT_DWVW_16, 1, 100, {70}},
    {"dwvw24.aiff", SF_FORMAT_AIFF | SF_FORMAT_DWVW_24, 1, 100, {80}},
    /* SDS words carry bits below the depth they name. Their last packets (40 and 30 samples)
       are full, as libsndfile's reader gives one that is not as zeros, and their peak is the
       common one: unshifted (an output whose shift moves sound into a packet that is not full
       is refused, since libsndfile does not read it back). */
    {"mono16.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, 160, {120}, 48000, true},
    {"mono24.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_24, 1, 150, {120}, 48000, true},
};

/* The table's row for a file, as the driver prints it with WIDTH for the file column. */
std::string table_row(const std::string &file, int width, int32_t peak, int32_t shift,
                      int64_t frames, int channels) {
    char row[512];
    snprintf(row, sizeof row, "%-*s  %8d  %8d  %8lld  %8d\n", width, file.c_str(), (int)peak,
             (int)shift, (long long)frames, channels);
    return row;
}

/* Every output keeps all channels and its input's format (container, coding and byte order),
   bit for bit behind the shift that the read channel's peak gives; the table says so. */
TEST(AlignFiles, KeepsEveryChannelAndFormat) {
    for (int32_t channel = 1; channel <= 2; channel++) {
        std::string dir = fresh_dir();
        std::vector<fixture> files;
        std::vector<std::string> args = {"--channel", std::to_string(channel)};
        int width = 4;
        for (const fixture &f : MIXED) {
            if (f.channels < channel)
                continue;
            files.push_back(f);
            write_fixture(dir, f);
            args.push_back(f.name);
            width = std::max(width, (int)f.name.size());
        }
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        int32_t common = 0;
        for (const fixture &f : files)
            common = std::max(common, f.peaks[channel - 1]);
        EXPECT_NE(r.out.find("common peak index: " + std::to_string(common) + "\n"),
                  std::string::npos)
            << describe(r);
        for (const fixture &f : files) {
            const int32_t shift = common - f.peaks[channel - 1];
            std::string what = f.name + " read channel " + std::to_string(channel);
            EXPECT_NE(r.out.find(table_row(f.name, width, f.peaks[channel - 1], shift,
                                           f.frames + shift, f.channels)),
                      std::string::npos)
                << what << "\n"
                << describe(r);
            sound_data in = read_sound(dir + "/" + f.name);
            sound_data out = read_sound(dir + "/aligned/" + f.name);
            EXPECT_EQ(out.info.format, in.info.format) << what;
            EXPECT_EQ(out.info.samplerate, f.rate) << what;
            std::string why;
            EXPECT_TRUE(delayed_copy(in, out, shift, {}, &why)) << what << ": " << why;
        }
    }
}

/* Float samples that no integer coding has arrive bit for bit, in every float container and
   with --float too: NaN (signalling, which the module's widening to double quiets in its
   target, and quiet, with their payloads), both infinities, negative zero, the smallest
   subnormal. The infinity is the peak. */
TEST(AlignFiles, FloatSpecialValuesArriveUnchanged) {
    const uint32_t bits[] = {0x7fc00001, 0x7f800001, 0xff800003, 0x00000001, 0x80000000,
                             0x3f000000, 0xff800000, 0xbf000000, 0x7f800000, 0xffc00005};
    float values[10];
    memcpy(values, bits, sizeof values);
    const struct {
        const char *name;
        int container;
    } files[] = {{"odd.wav", SF_FORMAT_WAV},   {"odd.w64", SF_FORMAT_W64},
                 {"odd.aiff", SF_FORMAT_AIFF}, {"odd.caf", SF_FORMAT_CAF},
                 {"odd.au", SF_FORMAT_AU},     {"odd.rf64", SF_FORMAT_RF64}};
    for (const auto &file : files) {
        for (int as_float = 0; as_float < 2; as_float++) {
            const std::string what = std::string(file.name) + (as_float ? " --float" : "");
            std::string dir = fresh_dir();
            SF_INFO info = {};
            info.samplerate = 48000;
            info.channels = 2;
            info.format = file.container | SF_FORMAT_FLOAT;
            SNDFILE *sf = sf_open((dir + "/" + file.name).c_str(), SFM_WRITE, &info);
            ASSERT_TRUE(sf) << what;
            sf_command(sf, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
            ASSERT_EQ(sf_writef_float(sf, values, 5), 5) << what;
            sf_close(sf);
            write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 20, {7}});

            std::vector<std::string> args = {file.name, "late.wav"};
            if (as_float)
                args.insert(args.begin(), "--float");
            run_result r = run_align(dir, args);
            ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
            /* Channel 0 holds NaNs, -0, -inf, inf: the first infinity, frame 3, is the peak. */
            EXPECT_NE(r.out.find(table_row(file.name, 8, 3, 4, 9, 2)), std::string::npos)
                << what << "\n"
                << describe(r);
            const std::string out = as_float ? std::string("odd.wav") : std::string(file.name);
            SNDFILE *got = sf_open((dir + "/aligned/" + out).c_str(), SFM_READ, &info);
            ASSERT_TRUE(got) << what;
            float aligned[18];
            ASSERT_EQ(sf_readf_float(got, aligned, 9), 9) << what;
            sf_close(got);
            EXPECT_EQ(memcmp(aligned + 8, values, sizeof values), 0) << what;
            for (int k = 0; k < 8; k++)
                EXPECT_EQ(memcmp(&aligned[k], "\0\0\0\0", 4), 0)
                    << what << ", leading sample " << k;
        }
    }
}

/* --mono keeps only the read channel, --float writes 32-bit float WAV named .wav (what the
   module wrote), and both together are the read channel as the module's floats. */
TEST(AlignFiles, MonoAndFloatOutputs) {
    struct mode {
        std::vector<std::string> flags;
        int32_t channel;
        bool as_float;
        bool mono;
    } modes[] = {
        {{"--mono"}, 1, false, true},
        {{"--float"}, 1, true, false},
        {{"-m", "--float", "-c", "2"}, 2, true, true},
        {{"--mono", "--channel=2"}, 2, false, true},
    };
    const std::vector<fixture> files = {
        {"stereo24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 300, {40, 250}},
        {"pair16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 200, {120, 10}},
        {"mono32.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_32, 2, 90, {5, 6}},
    };
    for (const mode &m : modes) {
        std::string dir = fresh_dir(), what;
        std::vector<std::string> args = m.flags;
        int32_t common = 0;
        for (const fixture &f : files) {
            write_fixture(dir, f);
            args.push_back(f.name);
            common = std::max(common, f.peaks[m.channel - 1]);
            what += " " + f.name;
        }
        for (const std::string &flag : m.flags)
            what = flag + " " + what;
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
        for (const fixture &f : files) {
            std::string name = f.name;
            if (m.as_float && name.size() > 4 && name.substr(name.size() - 4) != ".wav")
                name = name.substr(0, name.rfind('.')) + ".wav";
            sound_data in = read_sound(dir + "/" + f.name);
            sound_data out = read_sound(dir + "/aligned/" + name);
            ASSERT_TRUE(out.ok) << what << ": no aligned/" << name << "\n" << describe(r);
            EXPECT_NE(r.out.find("wrote aligned/" + name + "\n"), std::string::npos) << what;
            EXPECT_EQ(out.info.format,
                      m.as_float ? SF_FORMAT_WAV | SF_FORMAT_FLOAT : in.info.format)
                << what << ": " << name;
            std::string why;
            std::vector<int> channels;
            if (m.mono)
                channels.push_back(m.channel - 1);
            EXPECT_TRUE(delayed_copy(in, out, common - f.peaks[m.channel - 1], channels, &why))
                << what << ": " << name << ": " << why;
        }
    }
}

/* --json: one object on standard output, the files in input order, names escaped. */
TEST(AlignFiles, JsonReport) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"b \"quoted\".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 40, {30, 2}});
    write_fixture(dir, {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 20, {4}});
    run_result r = run_align(dir, {"--json", "-o", "o", "b \"quoted\".wav", "a.flac"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out,
              "{\"common_peak\": 30, \"files\": ["
              "{\"input\": \"b \\\"quoted\\\".wav\", \"output\": \"o/b \\\"quoted\\\".wav\", "
              "\"peak\": 30, \"shift\": 0, \"frames\": 40, \"channels\": 2}, "
              "{\"input\": \"a.flac\", \"output\": \"o/a.flac\", \"peak\": 4, "
              "\"shift\": 26, \"frames\": 46, \"channels\": 1}]}\n");
    EXPECT_EQ(r.err, "");
}

/* Help and version on standard output with exit 0; usage errors on standard error only. */
TEST(AlignFiles, HelpVersionAndStreams) {
    std::string dir = fresh_dir();
    struct call {
        bool align;
        std::vector<std::string> args;
        int status;
        const char *out_starts, *err_has;
    } calls[] = {
        {false, {"--help"}, 0, "usage: crestsync-host [[--] SCRIPT | -]\n", ""},
        {false, {"-h"}, 0, "usage: crestsync-host [[--] SCRIPT | -]\n", ""},
        {false, {"--version"}, 0, "crestsync-host 1.0.0\n", ""},
        {true, {"--help"}, 0, "usage: crestsync-host align ", ""},
        {true, {"x.wav", "-h"}, 0, "usage: crestsync-host align ", ""},
        {false, {"--frobnicate"}, 2, "", "usage: crestsync-host [[--] SCRIPT | -]"},
        {true, {"--frobnicate", "x.wav"}, 2, "", "align: unknown option --frobnicate\n"},
        {true, {"-x", "x.wav"}, 2, "", "align: unknown option -x\n"},
        {true, {"x.wav", "--channel"}, 2, "", "align: --channel needs a value\n"},
        {true, {"x.wav", "-fc"}, 2, "", "align: -c needs a value\n"},
        {true, {"--mono=1", "x.wav"}, 2, "", "align: --mono takes no value\n"},
        {true, {"--f", "x.wav"}, 2, "", "align: ambiguous option --f (--force, --float)\n"},
        {true, {"--jsn", "x.wav"}, 2, "", "align: unknown option --jsn\n"},
        {true, {"-c", " 2", "x.wav"}, 2, "", "align: --channel takes 1 to 4, not  2\n"},
        {true, {"-c", "2x", "x.wav"}, 2, "", "align: --channel takes 1 to 4, not 2x\n"},
        {true, {"-o", "", "x.wav"}, 2, "", "align: --output needs a folder\n"},
        {true, {"nope.wav"}, 2, "", "align: cannot read nope.wav: No such file or directory\n"},
    };
    for (const call &c : calls) {
        run_setup setup;
        setup.dir = dir;
        setup.align = c.align;
        run_result r = run_with(setup, c.args);
        std::string what = (c.align ? "align " : "") + c.args[0];
        EXPECT_EQ(r.status, c.status) << what << "\n" << describe(r);
        EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << what << "\n" << describe(r);
        if (*c.err_has)
            EXPECT_NE(r.err.find(c.err_has), std::string::npos) << what << "\n" << describe(r);
        else
            EXPECT_EQ(r.err, "") << what;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "") << what;
        }
    }
    EXPECT_EQ(listing(dir), "");
    /* Help that cannot be written is a failure. */
    run_setup full;
    full.dir = dir;
    full.stdout_path = "/dev/full";
    EXPECT_EQ(run_with(full, {"--help"}).status, 2);
}

/* The spellings getopt users expect all mean the same run. */
TEST(AlignFiles, OptionSpellings) {
    const std::vector<std::vector<std::string>> spellings = {
        {"--channel", "2", "--output", "o", "--force", "a.wav", "b.wav"},
        {"--channel=2", "--output=o", "-f", "a.wav", "b.wav"},
        {"-c2", "-fo", "o", "a.wav", "b.wav"},
        {"a.wav", "-c", "2", "b.wav", "-fo", "o"},
        {"-f", "-c", "2", "-oo", "--", "a.wav", "b.wav"},
        {"--chan=2", "--out", "o", "--fo", "a.wav", "b.wav"},
    };
    std::string first;
    for (size_t s = 0; s <= spellings.size(); s++) {
        /* The last run: options after the files even where POSIXLY_CORRECT is set. */
        const std::vector<std::string> &args = spellings[s < spellings.size() ? s : 3];
        std::string dir = fresh_dir();
        write_fixture(dir, {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 40, {3, 30}});
        write_fixture(dir, {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 40, {20, 10}});
        run_setup setup;
        setup.dir = dir;
        if (s == spellings.size())
            setup.env = {"POSIXLY_CORRECT=1"};
        run_result r = run_with(setup, args);
        std::string what = args[0] + " " + args[1] + " ...";
        ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
        EXPECT_NE(r.out.find("common peak index: 30\n"), std::string::npos) << what;
        std::string out = slurp(dir + "/o/a.wav") + slurp(dir + "/o/b.wav");
        if (first.empty())
            first = out;
        EXPECT_EQ(out, first) << what;
    }
    /* After "--", a name that looks like an option is a file. */
    std::string dir = fresh_dir();
    write_fixture(dir, {"-x.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 10, {3}});
    run_result r = run_align(dir, {"--", "-x.wav"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(exists(dir + "/aligned/-x.wav"));
}

/* Writes a 16-bit mono WAV header claiming RATE and DATA_BYTES, followed by BODY. */
void write_wav_bytes(const std::string &path, uint32_t rate, uint32_t data_bytes,
                     const std::string &body) {
    auto le32 = [](uint32_t v) {
        return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
    };
    std::string h = "RIFF" + le32(36 + data_bytes) + "WAVEfmt " + le32(16);
    h += std::string("\x01\x00\x01\x00", 4) + le32(rate) + le32(rate * 2);
    h += std::string("\x02\x00\x10\x00", 4) + "data" + le32(data_bytes);
    spit(path, h + body);
}

/* Inputs that are empty, silent, all NaN, truncated, lossy, of more frames than the host holds,
   or with a clipped peak twice. */
TEST(AlignFiles, AwkwardInputs) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"ok.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100, {50}});
    write_fixture(dir, {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0, {0}});
    write_fixture(dir, {"lossy.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 600, {300}});
    write_fixture(dir, {"alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, 1, 60, {30}});
    {
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *sf = sf_open((dir + "/nan.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        std::vector<float> nan(30, NAN);
        sf_writef_float(sf, nan.data(), 30);
        sf_close(sf);
    }
    write_fixture(dir, {"silent.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0, {0}});
    write_wav_bytes(dir + "/silent.wav", 48000, 40, std::string(40, '\0'));
    /* A header of 2^31 + 10 frames over a sparse file, in a folder of its own (the rows read
       every file of theirs): refused before any frame is read. */
    const std::string huge_dir = fresh_dir();
    const std::string huge = "../" + huge_dir.substr(huge_dir.rfind('/') + 1) + "/huge.wav";
    {
        write_wav_bytes(huge_dir + "/huge.wav", 48000, 0, "");
        std::string b = slurp(huge_dir + "/huge.wav");
        const uint32_t bytes = (1u << 31) + 10; /* 8-bit mono: a byte a frame */
        for (int i = 0; i < 4; i++)
            b[40 + i] = (char)(bytes >> (8 * i));
        b[32] = 1; /* block align */
        b[34] = 8; /* bits */
        spit(huge_dir + "/huge.wav", b);
        ASSERT_EQ(truncate64((huge_dir + "/huge.wav").c_str(), 44 + (off64_t)bytes), 0)
            << strerror(errno);
    }
    {
        /* Full scale twice in the latest file: the first is its peak. */
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *sf = sf_open((dir + "/twice.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        std::vector<short> v(200, 5);
        v[80] = v[150] = -32768;
        sf_writef_short(sf, v.data(), 200);
        sf_close(sf);
    }
    std::string ramp;
    for (int k = 0; k < 300; k++)
        ramp += std::string{(char)(k == 70 ? 0x00 : 0x10), (char)(k == 70 ? 0x60 : 0x01)};
    write_wav_bytes(dir + "/cut.wav", 48000, 2000, ramp); /* 300 of 1000 frames */
    /* More such files than the pool has threads: their warnings in the files' order. */
    std::vector<std::string> cuts;
    std::string cut_warnings;
    for (int i = 0; i < 12; i++) {
        const std::string name = "cut" + std::to_string(i) + ".wav";
        write_wav_bytes(dir + "/" + name, 48000, 2000, ramp);
        cuts.push_back(name);
        const std::string warning = "align: warning: " + name +
                                    " is shorter than its header says; its 300 readable frames "
                                    "are aligned\n";
        cut_warnings += warning;
    }
    cuts.push_back("ok.wav");
    /* Containers whose reader in libsndfile takes the frames the file holds, fewer than the
       header says, without a word: cut short by 1000 bytes, and an AIFF whose COMM says
       100000 frames. */
    std::vector<std::string> short_headers;
    for (int format : {SF_FORMAT_AIFF, SF_FORMAT_W64, SF_FORMAT_RF64, SF_FORMAT_AU}) {
        const std::string name = format == SF_FORMAT_AIFF  ? "cut.aiff"
                                 : format == SF_FORMAT_W64 ? "cut.w64"
                                 : format == SF_FORMAT_AU  ? "cut.au"
                                                           : "cut.rf64";
        write_fixture(dir, {name, format | SF_FORMAT_PCM_16, 1, 1000, {70}});
        const std::string b = slurp(dir + "/" + name);
        spit(dir + "/" + name, b.substr(0, b.size() - 1000));
        short_headers.push_back(name);
    }
    /* CAF files whose data chunk runs past the end, read through a view in which its size is
       the bytes there are (libsndfile 1.2 refuses them, or reads 8 bytes less where the size is
       less than the file's length): cut short by 1000 bytes, cut to 500 of 20000 frames, and
       one whose size is -1 (up to the end, as an unfinished recording leaves it). */
    auto caf_frames = [&](const std::string &name) {
        const std::string b = slurp(dir + "/" + name);
        return (int64_t)(b.size() - (size_t)chunk_data(b, "data") - 4) / 2;
    };
    write_fixture(dir, {"cut.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 1000, {70}});
    write_fixture(dir, {"gone.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 20000, {70}});
    write_fixture(dir, {"open.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 300, {40}});
    {
        std::string b = slurp(dir + "/cut.caf");
        spit(dir + "/cut.caf", b.substr(0, b.size() - 1000));
        b = slurp(dir + "/gone.caf");
        spit(dir + "/gone.caf", b.substr(0, (size_t)chunk_data(b, "data") + 4 + 2 * 500));
        b = slurp(dir + "/open.caf");
        b.replace((size_t)chunk_data(b, "data") - 8, 8, std::string(8, '\xff'));
        spit(dir + "/open.caf", b);
    }
    write_fixture(dir, {"lie.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 300, {70}});
    {
        std::string b = slurp(dir + "/lie.aiff");
        const size_t comm = b.find("COMM");
        ASSERT_NE(comm, std::string::npos);
        const uint32_t claimed = 100000;
        for (int i = 0; i < 4; i++)
            b[comm + 10 + i] = (char)(claimed >> (24 - 8 * i));
        spit(dir + "/lie.aiff", b);
        short_headers.push_back("lie.aiff");
    }
    /* A whole RF64 whose data chunk holds its real size where libsndfile writes 0xffffffff:
       no warning. */
    write_fixture(dir, {"real.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 301, {70}});
    {
        std::string b = slurp(dir + "/real.rf64");
        const size_t data = b.find("data");
        ASSERT_NE(data, std::string::npos);
        const uint32_t bytes = 602;
        for (int i = 0; i < 4; i++)
            b[data + 4 + i] = (char)(bytes >> (8 * i));
        spit(dir + "/real.rf64", b);
    }
    /* An AIFF whose COMM was never finished (0 frames) beside an SSND of 301: libsndfile reads
       them, and so does the run. */
    write_fixture(dir, {"unfinished.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 301, {70}});
    {
        std::string b = slurp(dir + "/unfinished.aiff");
        const size_t comm = b.find("COMM");
        ASSERT_NE(comm, std::string::npos);
        b.replace(comm + 10, 4, 4, '\0');
        spit(dir + "/unfinished.aiff", b);
    }
    /* One whose COMM counts fewer frames (150) than its SSND holds (301): libsndfile reads all
       of them, and so does the run. */
    write_fixture(dir, {"fewer.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 301, {200}});
    {
        std::string b = slurp(dir + "/fewer.aiff");
        const size_t comm = b.find("COMM");
        ASSERT_NE(comm, std::string::npos);
        b.replace(comm + 10, 4, std::string("\0\0\0\x96", 4));
        spit(dir + "/fewer.aiff", b);
    }
    /* A W64 and an RF64 whose fmt chunk gives a wrong block align (4 and 1 for mono 16-bit, as
       some writers leave it): libsndfile reads every frame, and so does the run. */
    write_fixture(dir, {"align4.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 301, {70}});
    write_fixture(dir, {"align1.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 301, {70}});
    {
        std::string b = slurp(dir + "/align4.w64");
        b[64 + 12] = 4; /* the fmt chunk's data follow its GUID and size at 40 */
        spit(dir + "/align4.w64", b);
        b = slurp(dir + "/align1.rf64");
        const size_t fmt = b.find("fmt ");
        ASSERT_NE(fmt, std::string::npos);
        b[fmt + 8 + 12] = 1;
        spit(dir + "/align1.rf64", b);
    }
    /* A W64 whose data chunk's size counts half the samples behind it, with no chunk after
       them: libsndfile reads them all, and so does the run. */
    write_fixture(dir, {"half.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 302, {200}});
    {
        std::string b = slurp(dir + "/half.w64");
        ASSERT_EQ(b.compare(80, 4, "data"), 0);
        b[96] = (char)(24 + 302);
        b[97] = (char)((24 + 302) >> 8);
        spit(dir + "/half.w64", b);
    }
    /* A W64 whose data chunk is followed, at the 8-byte boundary, by a levl chunk cut short
       (its size 0): the data chunk's frames are read, not the chunk's bytes as more. */
    write_fixture(dir, {"cutlevl.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 1, 301, {200}});
    {
        std::string b = slurp(dir + "/cutlevl.w64");
        b += std::string((8 - b.size() % 8) % 8, '\0');
        b += std::string("\x6c\x65\x76\x6c\xf3\xac\xd3\x11\x8c\xd1\x00\xc0\x4f\x8e\xdb\x8a", 16);
        b += std::string(8, '\0') + std::string(40, '\x55');
        spit(dir + "/cutlevl.w64", b);
    }
    /* An extensible W64 whose sub-format names floats: libsndfile would read integers. */
    write_fixture(dir, {"wfloat.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_32, 1, 300, {70}});
    make_w64_extensible(
        dir + "/wfloat.w64", 0x4, 32,
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14));
    {
        std::string b = slurp(dir + "/wfloat.w64");
        b[64 + 24] = 3;
        spit(dir + "/wfloat.w64", b);
    }
    /* A big-endian extensible WAV (RIFX), mono 16-bit with mask 0x4, its GUID's first fields
       big-endian: --float writes it as a little-endian float WAVEX with the input's mask. */
    {
        auto be = [](uint32_t v, int n) {
            std::string b;
            for (int i = n - 1; i >= 0; i--)
                b += (char)(v >> (8 * i));
            return b;
        };
        std::string data(600, '\0');
        data[140] = 0x70; /* frame 70: 0x7000, big-endian */
        const std::string guid =
            be(1, 4) + be(0, 2) + be(0x10, 2) + std::string("\x80\x00\x00\xaa\x00\x38\x9b\x71", 8);
        const std::string fmt = be(0xFFFE, 2) + be(1, 2) + be(48000, 4) + be(96000, 4) + be(2, 2) +
                                be(16, 2) + be(22, 2) + be(16, 2) + be(4, 4) + guid;
        const std::string body =
            "WAVEfmt " + be(40, 4) + fmt + "data" + be((uint32_t)data.size(), 4) + data;
        spit(dir + "/rifxex.wav", "RIFX" + be((uint32_t)body.size(), 4) + body);
    }
    /* A whole WAV written before its length was known: RIFF and data sizes 0xffffffff. */
    write_fixture(dir, {"stream.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 300, {60}});
    {
        std::string b = slurp(dir + "/stream.wav");
        const size_t data = b.find("data");
        ASSERT_NE(data, std::string::npos);
        b.replace(4, 4, "\xff\xff\xff\xff");
        b.replace(data + 4, 4, "\xff\xff\xff\xff");
        spit(dir + "/stream.wav", b);
    }
    /* A W64 whose last chunk follows its data without the pad to 8 bytes: libsndfile would
       read that chunk as 16 more frames; the data chunk's 301 are aligned. */
    write_fixture(dir, {"tail.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 301, {70}});
    {
        std::string b = slurp(dir + "/tail.w64");
        ASSERT_EQ(b.size() % 8, 2u); /* 602 bytes of data, not padded by the writer */
        b += std::string("\x6a\x75\x6e\x6b\xf3\xac\xd3\x11\x8c\xd1\x00\xc0\x4f\x8e\xdb\x8a", 16);
        b += std::string("\x20\0\0\0\0\0\0\0", 8) + std::string(8, '\0');
        for (int i = 0; i < 8; i++)
            b[16 + i] = (char)((uint64_t)b.size() >> (8 * i));
        spit(dir + "/tail.w64", b);
        /* The same chunk cut 20 bytes in: its GUID whole, its size not. */
        spit(dir + "/cutjunk.w64", b.substr(0, b.size() - 32 + 20));
        /* And cut 12 bytes in, inside its GUID. */
        spit(dir + "/cutguid.w64", b.substr(0, b.size() - 32 + 12));
    }
    /* A W64 of unsigned 8-bit samples padded to 8 bytes after its data, as W64 lays chunks
       out, with nothing after the pad: libsndfile would read the pad's zero bytes as 3 more
       frames at full scale, the loudest. */
    write_fixture(dir, {"padded.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_U8, 1, 301, {70}});
    {
        std::string b = slurp(dir + "/padded.w64");
        ASSERT_EQ(b.size() % 8, 5u);
        b += std::string(3, '\0');
        for (int i = 0; i < 8; i++)
            b[16 + i] = (char)((uint64_t)b.size() >> (8 * i));
        spit(dir + "/padded.w64", b);
    }
    /* A W64 whose data chunk's size leaves out its last frame, which ends the file on an
       8-byte boundary: a sample, not the pad, for it is no zero. Every frame is read. */
    write_fixture(dir, {"short.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 300, {70}});
    {
        std::string b = slurp(dir + "/short.w64");
        ASSERT_EQ(b.size() % 8, 0u);
        b[96] = (char)(24 + 598);
        b[97] = (char)((24 + 598) >> 8);
        b.replace(b.size() - 2, 2, "\x10\x27");
        spit(dir + "/short.w64", b);
    }
    /* A W64 followed by an ID3v1 tag: libsndfile would read the tag's 128 bytes as 64 more
       frames, the peak in its text. */
    write_fixture(dir, {"tagged.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 300, {70}});
    spit(dir + "/tagged.w64", slurp(dir + "/tagged.w64") + "TAG" + std::string(125, '\x7f'));
    /* Containers whose reader in libsndfile takes the samples to run to the file's end: an
       ID3v1 tag there would be read as more frames (the peak in its text). */
    const std::string id3v1 = "TAG" + std::string(125, '\x7f');
    const std::vector<std::pair<std::string, int>> to_end = {
        {"tagged.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
        {"tagged.avr", SF_FORMAT_AVR | SF_FORMAT_PCM_16},
        {"tagged.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16},
        {"taggedu.voc", SF_FORMAT_VOC | SF_FORMAT_ULAW},
        {"tagged.mat", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16},
        {"tagged.mpc", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16},
        {"tagged.ircam", SF_FORMAT_IRCAM | SF_FORMAT_FLOAT},
        {"tagged.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_16},
        {"tagged.pvf", SF_FORMAT_PVF | SF_FORMAT_PCM_16},
        {"tagged.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8},
    };
    for (const auto &t : to_end) {
        write_fixture(dir, {t.first, t.second, 1, 300, {70}});
        spit(dir + "/" + t.first, slurp(dir + "/" + t.first) + id3v1);
    }
    /* XI files (DPCM, at XI's own 44.1 kHz): an ID3v1 tag after one would be read as 64 more
       frames; the other is shifted, its differences written anew. */
    write_fixture(dir, {"tagged.xi", SF_FORMAT_XI | SF_FORMAT_DPCM_16, 1, 300, {70}, 44100});
    spit(dir + "/tagged.xi", slurp(dir + "/tagged.xi") + id3v1);
    write_fixture(dir, {"early.xi", SF_FORMAT_XI | SF_FORMAT_DPCM_8, 1, 300, {50}, 44100});
    /* A u-law VOC as libsndfile writes it: its sound block's size counts the terminator, a
       zero byte, which libsndfile reads as one more frame (the loudest u-law code). */
    write_fixture(dir, {"ulaw.voc", SF_FORMAT_VOC | SF_FORMAT_ULAW, 1, 300, {70}});
    /* Headers that do not know their length (written to a pipe), which libsndfile reads to
       the end: a WAV and an AU with a tag after them. */
    spit(dir + "/streamtag.wav", slurp(dir + "/stream.wav") + id3v1);
    /* And a WAV left unclosed (its data size 0) and an AIFF cut short, each tagged after. */
    write_fixture(dir, {"unclosed.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 300, {60}});
    {
        std::string b = slurp(dir + "/unclosed.wav");
        const size_t data = b.find("data");
        ASSERT_NE(data, std::string::npos);
        b.replace(data + 4, 4, std::string(4, '\0'));
        b.replace(4, 4, std::string("\x08\0\0\0", 4)); /* RIFF's size: its 'WAVE' and no more */
        spit(dir + "/unclosed.wav", b + id3v1);
    }
    write_fixture(dir, {"cuttag.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 1000, {60}});
    {
        const std::string b = slurp(dir + "/cuttag.aiff");
        spit(dir + "/cuttag.aiff", b.substr(0, b.size() - 1400) + id3v1);
    }
    write_fixture(dir, {"streamtag.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, 300, {60}});
    {
        std::string b = slurp(dir + "/streamtag.au");
        b.replace(8, 4, "\xff\xff\xff\xff");
        spit(dir + "/streamtag.au", b + id3v1);
    }
    /* A 24-bit PAF, whose frames are blocks of 10 in 32 bytes: the tag would be 40 more. */
    write_fixture(dir, {"tagged24.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_24, 1, 300, {70}});
    spit(dir + "/tagged24.paf", slurp(dir + "/tagged24.paf") + id3v1);
    /* Samples whose last 128 bytes begin with "TAG", in a container whose data chunk says they
       are samples, in one whose header counts them, or in one that says neither but whose
       bytes after "TAG" are not a tag's text: no tag, every frame read. */
    const std::vector<std::pair<std::string, int>> tag_like = {
        {"tagsamples.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tagsamples.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
        {"tagsamples.avr", SF_FORMAT_AVR | SF_FORMAT_PCM_16},
        {"tagsamples.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_16},
    };
    for (const auto &t : tag_like) {
        write_fixture(dir, {t.first, t.second, 1, 364, {70}});
        std::string b = slurp(dir + "/" + t.first);
        b.replace(b.size() - 128, 3, "TAG");
        spit(dir + "/" + t.first, b);
    }
    /* A W64 whose data chunk's size counts 400 of its 800 frames, the samples after them quiet:
       16 bytes on, a sample of 100 and three of 0 read as a size that fits, but no GUID of
       W64's is there. Every frame is read. */
    write_fixture(dir, {"quiet.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 800, {700}});
    {
        std::string b = slurp(dir + "/quiet.w64");
        ASSERT_EQ(b.compare(80, 4, "data"), 0);
        b.replace(96, 8, std::string("\x38\x03\0\0\0\0\0\0", 8)); /* 24 + 800 */
        b.replace(104 + 800, 24, std::string(16, '\0') + std::string("\x64\0\0\0\0\0\0\0", 8));
        spit(dir + "/quiet.w64", b);
    }
    /* A stereo 8SVX (a CHAN chunk of 6), whose BODY holds the left channel's 200 samples
       (the peak at 30), then the right's (at 90): read as frames of both. */
    write_fixture(dir, {"stereo.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 400, {30}});
    {
        std::string b = slurp(dir + "/stereo.8svx");
        const size_t body = b.find("BODY");
        ASSERT_NE(body, std::string::npos);
        b[body + 8 + 290] = 127;
        b.insert(body, std::string("CHAN\0\0\0\x04\0\0\0\x06", 12));
        for (int i = 0; i < 4; i++)
            b[4 + i] = (char)((b.size() - 8) >> (24 - 8 * i));
        spit(dir + "/stereo.8svx", b);
    }
    /* 8SVX files: a BODY of odd bytes and its pad byte, which libsndfile would read as one more
       frame; a BODY followed by another chunk, whole or cut short, which it would read as
       frames. */
    write_fixture(dir, {"odd.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 301, {70}});
    write_fixture(dir, {"anno.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 300, {70}});
    write_fixture(dir, {"cutanno.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 300, {70}});
    {
        std::string b = slurp(dir + "/odd.8svx");
        ASSERT_EQ(b.size() % 2, 1u); /* libsndfile writes no pad */
        b += '\0';
        const std::string anno = "ANNO" + std::string("\0\0\0\x0c", 4) + "\x7f\x7f\x7f hello!!!";
        for (auto [name, tail] :
             {std::pair<std::string, std::string>{"odd.8svx", ""},
              {"anno.8svx", anno},
              {"cutanno.8svx", "ANNO" + std::string("\0\0\0\x64", 4) + "\x7f\x7f\x7f hel"}}) {
            std::string c = name == "odd.8svx" ? b : slurp(dir + "/" + name) + tail;
            const uint32_t form = (uint32_t)c.size() - 8;
            for (int i = 0; i < 4; i++)
                c[4 + i] = (char)(form >> (24 - 8 * i));
            spit(dir + "/" + name, c);
        }
    }
    auto readable = [&](const std::string &name) {
        SF_INFO info = {};
        SNDFILE *sf = sf_open((dir + "/" + name).c_str(), SFM_READ, &info);
        if (sf)
            sf_close(sf);
        return std::to_string(sf ? info.frames : -1);
    };

    struct awkward {
        std::vector<std::string> args;
        int status;
        std::string err; /* the whole of standard error */
        std::string row; /* a line of standard output that must be there */
    };
    std::vector<awkward> cases = {
        {{"ok.wav", "empty.wav"}, 2, "align: empty.wav has no frames\n", ""},
        {{"ok.wav", "silent.wav"},
         0,
         "align: warning: channel 1 of silent.wav has no sample above zero as a 32-bit float (it "
         "is silent, below the float range, or not a number); it is aligned as if its peak were "
         "frame 0\n",
         table_row("silent.wav", 10, 0, 50, 70, 1)},
        {{"nan.wav", "ok.wav"},
         0,
         "align: warning: channel 1 of nan.wav has no sample above zero as a 32-bit float (it is "
         "silent, below the float range, or not a number); it is aligned as if its peak were "
         "frame 0\n",
         table_row("nan.wav", 7, 0, 50, 80, 1)},
        {{"cut.wav", "ok.wav"},
         0,
         "align: warning: cut.wav is shorter than its header says; its 300 readable frames "
         "are aligned\n",
         table_row("cut.wav", 7, 70, 0, 300, 1)},
        {cuts, 0, cut_warnings, table_row("cut11.wav", 9, 70, 0, 300, 1)},
        {{"ok.wav", huge},
         2,
         "align: cannot read " + huge +
             ": its header gives 2147483658 frames, more than 2147483647\n",
         ""},
        {{"ok.wav", "twice.wav"}, 0, "", table_row("twice.wav", 9, 80, 0, 200, 1)},
        {{"ok.wav", "lossy.wav"},
         2,
         "align: cannot write lossy.wav in its own format: its coding (IMA ADPCM) would change "
         "its samples if written again (--float writes a 32-bit float WAV)\n",
         ""},
        {{"--float", "ok.wav", "lossy.wav"}, 0, "", "wrote aligned/lossy.wav\n"},
        {{"ok.wav", "alaw.wav"},
         2,
         "align: cannot write alaw.wav in its own format: A-law has no code for silence, so the "
         "leading frames could not be zeros (--float writes a 32-bit float WAV)\n",
         ""},
    };
    cases.push_back({{"ok.wav", "real.rf64"}, 0, "", "wrote aligned/real.rf64\n"});
    cases.push_back({{"ok.wav", "stream.wav"}, 0, "", "wrote aligned/stream.wav\n"});
    cases.push_back({{"ok.wav", "wfloat.w64"},
                     2,
                     "align: cannot read wfloat.w64: its extensible W64 header names float samples "
                     "(code 3), which libsndfile would read as integers\n",
                     ""});
    cases.push_back(
        {{"ok.wav", "unfinished.aiff"}, 0, "", table_row("unfinished.aiff", 15, 70, 0, 301, 1)});
    cases.push_back({{"ok.wav", "fewer.aiff"}, 0, "", table_row("fewer.aiff", 10, 200, 0, 301, 1)});
    cases.push_back({{"ok.wav", "half.w64"}, 0, "", table_row("half.w64", 8, 200, 0, 302, 1)});
    cases.push_back(
        {{"ok.wav", "cutlevl.w64"}, 0, "", table_row("cutlevl.w64", 11, 200, 0, 301, 1)});
    cases.push_back({{"ok.wav", "align4.w64"}, 0, "", table_row("align4.w64", 10, 70, 0, 301, 1)});
    cases.push_back(
        {{"ok.wav", "align1.rf64"}, 0, "", table_row("align1.rf64", 11, 70, 0, 301, 1)});
    cases.push_back({{"--float", "ok.wav", "rifxex.wav"}, 0, "", "wrote aligned/rifxex.wav\n"});
    cases.push_back({{"ok.wav", "tail.w64"}, 0, "", table_row("tail.w64", 8, 70, 0, 301, 1)});
    cases.push_back(
        {{"ok.wav", "cutjunk.w64"}, 0, "", table_row("cutjunk.w64", 11, 70, 0, 301, 1)});
    cases.push_back(
        {{"ok.wav", "cutguid.w64"}, 0, "", table_row("cutguid.w64", 11, 70, 0, 301, 1)});
    cases.push_back({{"ok.wav", "padded.w64"}, 0, "", table_row("padded.w64", 10, 70, 0, 301, 1)});
    cases.push_back({{"ok.wav", "tagged.w64"}, 0, "", table_row("tagged.w64", 10, 70, 0, 300, 1)});
    cases.push_back({{"ok.wav", "short.w64"}, 0, "", table_row("short.w64", 9, 70, 0, 300, 1)});
    for (const auto &t : to_end)
        cases.push_back(
            {{"ok.wav", t.first}, 0, "", table_row(t.first, (int)t.first.size(), 70, 0, 300, 1)});
    cases.push_back(
        {{"ok.wav", "tagged24.paf"}, 0, "", table_row("tagged24.paf", 12, 70, 0, 300, 1)});
    cases.push_back({{"ok.wav", "ulaw.voc"}, 0, "", table_row("ulaw.voc", 8, 70, 0, 300, 1)});
    cases.push_back({{"ok.wav", "cuttag.aiff"},
                     0,
                     "align: warning: cuttag.aiff is shorter than its header says; its 300 "
                     "readable frames are aligned\n",
                     table_row("cuttag.aiff", 11, 60, 0, 300, 1)});
    for (const std::string name : {"streamtag.wav", "streamtag.au", "unclosed.wav"})
        cases.push_back(
            {{"ok.wav", name}, 0, "", table_row(name, (int)name.size(), 60, 0, 300, 1)});
    cases.push_back({{"early.xi", "tagged.xi"}, 0, "", table_row("tagged.xi", 9, 70, 0, 300, 1)});
    for (const auto &t : tag_like)
        cases.push_back(
            {{"ok.wav", t.first}, 0, "", table_row(t.first, (int)t.first.size(), 70, 0, 364, 1)});
    cases.push_back({{"ok.wav", "odd.8svx"}, 0, "", table_row("odd.8svx", 8, 70, 0, 301, 1)});
    cases.push_back({{"ok.wav", "anno.8svx"}, 0, "", table_row("anno.8svx", 9, 70, 0, 300, 1)});
    cases.push_back(
        {{"ok.wav", "cutanno.8svx"}, 0, "", table_row("cutanno.8svx", 12, 70, 0, 300, 1)});
    cases.push_back({{"ok.wav", "quiet.w64"}, 0, "", table_row("quiet.w64", 9, 700, 0, 800, 1)});
    for (const char *c : {"1", "2"})
        cases.push_back({{"--float", "-c", c, "stereo.8svx"},
                         0,
                         "",
                         table_row("stereo.8svx", 11, c[0] == '1' ? 30 : 90, 0, 200, 2)});
    for (const char *name : {"cut.caf", "gone.caf"})
        cases.push_back({{"ok.wav", name},
                         0,
                         "align: warning: " + std::string(name) +
                             " is shorter than its header says; its " +
                             std::to_string(caf_frames(name)) + " readable frames are aligned\n",
                         table_row(name, (int)strlen(name), 70, 0, caf_frames(name), 1)});
    cases.push_back({{"ok.wav", "open.caf"}, 0, "", table_row("open.caf", 8, 40, 10, 310, 1)});
    for (const std::string &name : short_headers)
        cases.push_back({{"ok.wav", name},
                         0,
                         "align: warning: " + name + " is shorter than its header says; its " +
                             readable(name) + " readable frames are aligned\n",
                         "wrote aligned/" + name + "\n"});
    for (const awkward &c : cases) {
        std::string what;
        for (const std::string &a : c.args)
            what += a + " ";
        std::map<std::string, std::string> before = snapshot(dir);
        run_result r = run_align(dir, c.args);
        EXPECT_EQ(r.status, c.status) << what << "\n" << describe(r);
        EXPECT_EQ(r.err, c.err) << what;
        if (!c.row.empty()) {
            EXPECT_NE(r.out.find(c.row), std::string::npos) << what << "\n" << describe(r);
        } else {
            EXPECT_EQ(r.out, "") << what;
        }
        for (const auto &f : before)
            EXPECT_EQ(slurp(f.first), f.second) << what << ": " << f.first << " changed";
        if (c.status != 0) {
            EXPECT_FALSE(exists(dir + "/aligned")) << what;
        }
        system(("rm -rf '" + dir + "/aligned'").c_str());
    }
    /* An 8SVX BODY of odd bytes is written with IFF's pad byte after it, in the FORM's size. */
    run_result r = run_align(dir, {"ok.wav", "odd.8svx"});
    ASSERT_EQ(r.status, 0) << describe(r);
    const std::string out = slurp(dir + "/aligned/odd.8svx");
    EXPECT_EQ(out.size() % 2, 0u);
    uint32_t form = 0;
    for (int i = 4; i < 8 && out.size() >= 8; i++)
        form = form << 8 | (uint8_t)out[i];
    EXPECT_EQ(form, out.size() - 8);
}

/* Headers that claim any length: a FLAC of unknown length is read to its end; one that claims
   2^31 - 1 frames costs no memory for them (under an address-space limit); a run whose files
   need more memory than the process may have is refused before any sample is read. A
   compressed file's bytes do not bound its frames: it is read, and stopped as soon as its
   frames pass a limit of the module's or outgrow the memory there is (the limits lowered
   through the test hook, so that no row reads hundreds of millions of frames). */
TEST(AlignFiles, LengthsHeadersClaim) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 60000, {40000}});
    /* STREAMINFO's 36-bit count of frames set to TOTAL. */
    auto claiming = [&dir](const std::string &name, uint64_t total,
                           const std::string &from = "whole.flac") {
        std::string b = slurp(dir + "/" + from);
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v = v << 8 | (uint8_t)b[18 + i];
        v = (v & ~((1ull << 36) - 1)) | total;
        for (int i = 0; i < 8; i++)
            b[18 + i] = (char)(v >> (56 - 8 * i));
        spit(dir + "/" + name, b);
    };
    write_fixture(dir, {"whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 60000, {30000}});
    claiming("unknown.flac", 0);
    claiming("claims.flac", (1u << 31) - 1);
    /* The same behind a 4 MiB padding block: bytes enough for two million frames of PCM. */
    {
        std::string b = slurp(dir + "/claims.flac");
        const uint32_t pad = 4u << 20;
        std::string block = {(char)((b[4] & 0x80) | 1), (char)(pad >> 16), (char)(pad >> 8),
                             (char)pad};
        b[4] = (char)(b[4] & 0x7f);
        spit(dir + "/padded.flac", b.substr(0, 42) + block + std::string(pad, '\0') + b.substr(42));
    }
    /* 1.5 million frames in a few kilobytes, its header true: 43 MiB to align. */
    write_fixture(dir, {"many.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 1500000, {30000}});
    claiming("unsaid.flac", 0, "many.flac"); /* the same, its length unknown */
    /* FRAMES 16-bit mono frames in a sparse file, silent but the first. */
    auto sparse = [&dir](const std::string &name, uint32_t frames) {
        const uint32_t bytes = frames * 2;
        std::string h = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0", 4);
        h += std::string("\x01\x00\x01\x00\x80\xbb\x00\x00\x00\x77\x01\x00\x02\x00\x10\x00", 16);
        h += "data" +
             std::string{(char)bytes, (char)(bytes >> 8), (char)(bytes >> 16), (char)(bytes >> 24)};
        spit(dir + "/" + name, h + std::string("\xff\x7f", 2));
        return truncate((dir + "/" + name).c_str(), 44 + (off_t)bytes) == 0;
    };
    /* 20 million frames: 40 MB, more than 256 MiB to align. */
    ASSERT_TRUE(sparse("long.wav", 20000000)) << strerror(errno);
    /* The module's work room (2^32 - 1 bytes) takes 268435455 frames of one file and 536870911
       of all: more is refused before any sample is read. */
    ASSERT_TRUE(sparse("huge.wav", 268435456)) << strerror(errno);
    ASSERT_TRUE(sparse("edge.wav", 268435455)) << strerror(errno);
    ASSERT_TRUE(sparse("edge2.wav", 268435455)) << strerror(errno);
#ifdef UNDER_SANITIZER
    const long limit = 0; /* sanitizers reserve address space beyond any limit set here */
#else
    const long limit = 256L << 20;
#endif
    struct claim {
        std::string input;
        int status;
        std::string err;
        std::string also = "";         /* an input before late.wav */
        bool limited = true;           /* the row needs the address-space limit */
        std::string frame_limits = ""; /* $CRESTSYNC_TEST_FRAME_LIMITS */
        long own_limit = 0;            /* an address-space limit of the row's own */
    } cases[] = {
        {"unknown.flac", 0, ""},
        {"claims.flac", 0,
         "align: warning: claims.flac is shorter than its header says; its 60000 readable frames "
         "are aligned\n"},
        /* 573 MiB for the samples, and what the process has mapped */
        {"long.wav", 2,
         "align: these files need at least 5NN MiB of memory to be aligned, more than the 256 MiB "
         "there are for this process; nothing was written\n"},
        {"huge.wav", 2,
         "align: huge.wav has 268435456 frames, more than the 268435455 one file may have to be "
         "aligned; nothing was written\n",
         "", false},
        {"edge.wav", 2,
         "align: these files have 536930910 frames in all, more than the 536870911 that can be "
         "aligned at once; nothing was written\n",
         "edge2.wav", false},
        {"many.flac", 2,
         "align: many.flac has at least 1015808 frames, more than the 1000000 one file may have "
         "to be aligned; nothing was written\n",
         "", false, "1000000:100000000"},
        {"claims.flac", 2,
         "align: these files have at least 120000 frames in all, more than the 100000 that can be "
         "aligned at once; nothing was written\n",
         "", false, "1000000:100000"},
        /* Its bytes would hold more frames than one file may have, its frames do not. */
        {"padded.flac", 0,
         "align: warning: padded.flac is shorter than its header says; its 60000 readable frames "
         "are aligned\n",
         "", false, "1000000:1000000"},
        /* 43 MiB beside what the run maps: refused from its header, before any frame is
           read; the same of unknown length is read until its frames outgrow the room. */
        {"many.flac", 2,
         "align: these files need at least NN MiB of memory to be aligned, more than the 48 MiB "
         "there are for this process; nothing was written\n",
         "", true, "", 48L << 20},
        {"unsaid.flac", 2, "align: out of memory reading unsaid.flac\n", "", true, "", 48L << 20},
    };
    int row = 0;
    for (const claim &c : cases) {
        const std::string out = "out" + std::to_string(row++) + "-" + c.input;
        if (limit == 0 && c.status != 0 && c.limited)
            continue;
        run_setup setup;
        setup.dir = dir;
        setup.address_space_limit = !c.limited ? 0 : c.own_limit ? c.own_limit : limit;
        if (!c.frame_limits.empty())
            setup.env.push_back("CRESTSYNC_TEST_FRAME_LIMITS=" + c.frame_limits);
        std::vector<std::string> args = {"-o", out, c.input, "late.wav"};
        if (!c.also.empty())
            args.insert(args.begin() + 3, c.also);
        run_result r = run_with(setup, args);
        EXPECT_EQ(r.status, c.status) << c.input << "\n" << describe(r);
        const size_t nn = c.err.find("NN MiB");
        if (nn == std::string::npos) {
            EXPECT_EQ(r.err, c.err) << c.input;
        } else {
            std::string err = r.err;
            if (err.size() > nn + 2 && isdigit((unsigned char)err[nn]) &&
                isdigit((unsigned char)err[nn + 1]))
                err.replace(nn, 2, "NN");
            EXPECT_EQ(err, c.err) << c.input << "\n" << r.err;
        }
        if (c.status != 0) {
            EXPECT_FALSE(exists(dir + "/" + out)) << c.input;
            continue;
        }
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/whole.flac"),
                                 read_sound(dir + "/" + out + "/" + c.input), 10000, {}, &why))
            << c.input << ": " << why;
    }
}

/* Under an address-space limit, what the up-front check lets through is aligned: the pool's
   threads share one malloc arena (one of their own would keep 64 MiB of it) and leave no
   stacks mapped in the room the module's job needs next, and the check counts what the
   process has mapped already, the stacks of the threads it lets the pool start, their blocks
   and the libraries' (a FLAC decoder's and encoder's), and a compressed file's frames where
   its header tells them. The limit is what the check asks for, and a little; for the short
   files, every quarter MiB where one or two more threads' stacks just fit, where a thread
   found no room for its work; for a dozen FLAC files, every quarter MiB, where their frames
   went uncounted and their reading ran out of room. */
TEST(AlignFiles, AddressSpaceTheCheckCounts) {
#ifdef UNDER_SANITIZER
    GTEST_SKIP() << "sanitizers reserve address space beyond any limit set here";
#endif
    std::string dir = fresh_dir();
    std::vector<std::string> longs = {"-o", "out"}, shorts = {"-o", "out"};
    for (int i = 0; i < 16; i++) {
        const std::string name = "f" + std::to_string(i) + ".wav";
        write_fixture(dir, {name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000000 + i, {1000 * i}});
        longs.push_back(name);
    }
    write_fixture(dir, {"s0.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 3000, {500, 1}});
    write_fixture(dir, {"l0.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 60000, {500, 1}});
    shorts.push_back("s0.flac");
    for (int i = 1; i < 5; i++) {
        const std::string name = "s" + std::to_string(i) + ".wav";
        write_fixture(dir, {name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000, {100 * i, 1}});
        shorts.push_back(name);
    }
    std::vector<std::string> with_long = shorts;
    with_long[2] = "l0.flac";
    std::vector<std::string> flacs = {"-o", "out"};
    for (int i = 0; i < 12; i++) {
        const std::string name = "d" + std::to_string(i) + ".flac";
        write_fixture(dir, {name, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000, {500 + i, 1}});
        flacs.push_back(name);
    }
    /* KiB over the need: from where one or two more threads' stacks fit (or from the need
       itself) to 5 MiB beyond, every STEP KiB */
    auto scan = [](long most_stacks, long step, long least_stacks = 1) {
        std::vector<long> kib;
        for (long stacks = least_stacks; stacks <= most_stacks; stacks++)
            for (long k = 0; k <= 5 << 10; k += step)
                kib.push_back(stacks * (FILE_POOL_STACK_BYTES >> 10) + k);
        return kib;
    };
    struct set {
        std::string name;
        std::vector<std::string> args;
        std::vector<long> more_kib;
        long probe; /* a limit below the need, which tells it */
    } sets[] = {
        {"16 long WAV files", longs, {2 << 10, 8 << 10, 24 << 10}, 32L << 20},
        {"a FLAC among short WAV files", shorts, scan(2, 256), 10L << 20},
        {"a long FLAC among short WAV files", with_long, scan(1, 512), 10L << 20},
        {"12 FLAC files", flacs, scan(1, 256, 0), 16L << 20},
    };
    for (set &c : sets) {
        run_setup setup;
        setup.dir = dir;
        setup.address_space_limit = c.probe;
        run_result r = run_with(setup, c.args);
        ASSERT_EQ(r.status, 2) << c.name << "\n" << describe(r);
        const char *at = strstr(r.err.c_str(), "need at least ");
        ASSERT_NE(at, nullptr) << c.name << "\n" << r.err;
        const long need = atol(at + 14);
        /* Limits within a MiB of the need: a refusal's need is more than its room, as its
           line says, however the two fall within their MiB. */
        for (long k = 0; k < 16; k++) {
            setup.address_space_limit = ((need - 1) << 20) + (k << 17);
            c.args[1] = "near" + std::to_string(&c - sets) + "-" + std::to_string(k);
            r = run_with(setup, c.args);
            const char *said = strstr(r.err.c_str(), "need at least ");
            const char *room = strstr(r.err.c_str(), "more than the ");
            if (r.status == 2 && said && room) {
                EXPECT_GT(atol(said + 14), atol(room + 14)) << c.name << "\n" << r.err;
            }
        }
        for (long more : c.more_kib) {
            setup.address_space_limit = (need << 20) + (more << 10);
            c.args[1] = "out" + std::to_string(&c - sets) + "-" + std::to_string(more);
            r = run_with(setup, c.args);
            EXPECT_EQ(r.status, 0) << c.name << ": " << need << " MiB + " << more << " KiB\n"
                                   << describe(r);
            EXPECT_EQ(r.err, "") << c.name << ": " << need << " MiB + " << more << " KiB";
        }
    }
}

/* The x coordinate of the first element of SVG that starts with TAG and holds MARK. */
double x_of(const std::string &svg, const std::string &mark, const char *attribute = "x1=\"") {
    size_t at = svg.find(mark);
    if (at == std::string::npos)
        return -1;
    size_t start = svg.rfind('<', at);
    size_t x = svg.find(attribute, start);
    return x == std::string::npos ? -1 : atof(svg.c_str() + x + strlen(attribute));
}

/* Whether TEXT is UTF-8 without control characters other than the line ends. */
bool clean_utf8(const std::string &text, size_t *bad) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int n = c < 0x80             ? 1
                : (c & 0xE0) == 0xC0 ? 2
                : (c & 0xF0) == 0xE0 ? 3
                : (c & 0xF8) == 0xF0 ? 4
                                     : 0;
        if (n == 0 || (c < 0x20 && c != '\n') || i + n > text.size()) {
            *bad = i;
            return false;
        }
        for (int k = 1; k < n; k++)
            if (((unsigned char)text[i + k] & 0xC0) != 0x80) {
                *bad = i;
                return false;
            }
        i += n;
    }
    return true;
}

/* The plot: well-formed for any file name, the common-peak mark on the common index (where
   the unshifted file's own peak mark is), each label with its own shift, and a row with an
   infinite sample still drawn to its own scale. */
TEST(AlignFiles, PlotOfAnyNames) {
    std::string dir = fresh_dir();
    const std::string odd = "odd \x01 & <\xff\xfe> \xc3\xa9.wav";
    write_fixture(dir, {odd, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {300}});
    write_fixture(dir, {"early.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {100}});
    {
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *sf = sf_open((dir + "/inf.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        std::vector<float> v(400);
        for (int k = 0; k < 400; k++)
            v[k] = (float)sin(k * 0.3) * 0.5f;
        v[200] = INFINITY;
        sf_writef_float(sf, v.data(), 400);
        sf_close(sf);
    }
    run_result r = run_align(dir, {"--plot", "plot.svg", odd, "early.wav", "inf.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    std::string svg = slurp(dir + "/plot.svg");
    size_t bad = 0;
    EXPECT_TRUE(clean_utf8(svg, &bad)) << "byte " << bad << ": " << svg.substr(bad, 40);
    EXPECT_NE(
        svg.find(">odd \xEF\xBF\xBD &amp; &lt;\xEF\xBF\xBD\xEF\xBF\xBD&gt; \xc3\xa9.wav</text>"),
        std::string::npos)
        << svg.substr(0, 2000);
    EXPECT_NE(svg.find(">peak 100, shift 200</text>"), std::string::npos);
    EXPECT_NE(svg.find(">peak 300, shift 0</text>"), std::string::npos);
    EXPECT_NE(svg.find(">peak 200, shift 100</text>"), std::string::npos);
    /* The rows' own peak marks are the dashed lines, in row order; the common mark is red. */
    double common_x = x_of(svg, "stroke=\"#d22\" stroke-width");
    double odd_peak_x = x_of(svg, "stroke-dasharray");
    EXPECT_GT(common_x, 0);
    EXPECT_NEAR(common_x, odd_peak_x, 0.05);
    /* The infinite row's traces are not flat: its finite samples set its scale. */
    size_t inf_row = svg.find(">inf.wav</text>");
    ASSERT_NE(inf_row, std::string::npos);
    size_t path = svg.find("<path", inf_row);
    ASSERT_NE(path, std::string::npos);
    std::string d = svg.substr(path, svg.find("/>", path) - path);
    std::vector<double> ys;
    for (size_t at = d.find("d=\"M") + 4; at < d.size();) {
        char *end;
        strtod(d.c_str() + at, &end);
        double y = strtod(end, &end);
        if (end == d.c_str() + at)
            break;
        ys.push_back(y);
        at = end - d.c_str();
        while (at < d.size() && d[at] == ' ')
            at++;
        if (at < d.size() && d[at] == 'Z')
            break;
    }
    ASSERT_GT(ys.size(), 10u);
    EXPECT_GT(*std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end()),
              10.0)
        << "the row with an infinite sample is flat";
}

/* The points of the K-th trace (0: before, grey; 1: after, blue) of the row labelled LABEL. */
std::vector<std::pair<double, double>> trace_points(const std::string &svg,
                                                    const std::string &label, int k) {
    std::vector<std::pair<double, double>> points;
    size_t at = svg.find(">" + label + "</text>");
    for (int i = 0; at != std::string::npos && i <= k; i++)
        at = svg.find("<path", at + 1);
    if (at == std::string::npos)
        return points;
    const size_t end = svg.find("/>", at);
    const char *p = svg.c_str() + svg.find("d=\"M", at) + 4;
    while (p < svg.c_str() + end) {
        char *next;
        const double x = strtod(p, &next);
        if (next == p)
            break;
        const double y = strtod(next, &next);
        points.push_back({x, y});
        p = next;
    }
    return points;
}

/* The plot's traces: the grey one peaks where the input's own peak is, a short file's trace
   ends where the file ends, NaN samples leave no text behind, and the table says it wrote the
   plot. Columns are frames * 760 / span from x = 220. */
TEST(AlignFiles, PlotTraces) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"early.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {100}});
    write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {300}});
    write_fixture(dir, {"s.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 120, {60}});
    {
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *sf = sf_open((dir + "/nan.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        std::vector<float> v(400, 0.1f);
        for (int k = 0; k < 400; k += 3)
            v[k] = NAN;
        v[250] = 0.9f;
        sf_writef_float(sf, v.data(), 400);
        sf_close(sf);
    }
    run_result r = run_align(dir, {"-p", "p.svg", "early.wav", "late.wav", "s.wav", "nan.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(r.out.find("\nwrote p.svg\n"), std::string::npos) << describe(r);
    const std::string svg = slurp(dir + "/p.svg");
    const double span = 600; /* early.wav after its shift of 200 */
    /* Column c covers frames span * c / 760 (rounded down) up to the next column's first. */
    auto column = [span](int64_t frame) {
        int64_t c = 0;
        while ((int64_t)span * (c + 1) / 760 <= frame)
            c++;
        return 220.0 + (double)c;
    };
    /* The highest point of early.wav's grey trace is at its peak's column. */
    auto grey = trace_points(svg, "early.wav", 0);
    ASSERT_GT(grey.size(), 10u);
    auto top =
        std::min_element(grey.begin(), grey.end(),
                         [](const std::pair<double, double> &a,
                            const std::pair<double, double> &b) { return a.second < b.second; });
    EXPECT_EQ(top->first, column(100)) << svg.substr(0, 600);
    /* s.wav's grey trace ends at its 120th frame, its blue one 240 frames later. */
    double grey_end = 0, blue_end = 0;
    for (const auto &pt : trace_points(svg, "s.wav", 0))
        grey_end = std::max(grey_end, pt.first);
    for (const auto &pt : trace_points(svg, "s.wav", 1))
        blue_end = std::max(blue_end, pt.first);
    EXPECT_EQ(grey_end, 220 + ceil(120 * 760 / span));
    EXPECT_EQ(blue_end, 220 + ceil((120 + 240) * 760 / span));
    /* No NaN reaches the picture, and the NaN row is drawn. */
    std::string lower = svg;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(lower.find("nan"), lower.find("nan.wav")) << "a NaN in the picture";
    EXPECT_GT(trace_points(svg, "nan.wav", 1).size(), 10u);
}

/* The table's file column is at least as wide as its heading, even for one-letter names. */
TEST(AlignFiles, TableUnderOneLetterNames) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"x", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40, {10}});
    write_fixture(dir, {"y", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40, {20}});
    run_result r = run_align(dir, {"x", "y"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out, "file      peak     shift    frames  channels\n" +
                         table_row("x", 4, 10, 10, 50, 1) + table_row("y", 4, 20, 0, 40, 1) +
                         "common peak index: 20\nwrote aligned/x\nwrote aligned/y\n");
}

/* An input rewritten in place between the module's reading and the writing of its output is
   caught, in the read channel by the check against the module's target and in any other
   channel by the file's times; a FLAC whose second reading fails on the change is caught
   likewise: exit 1, nothing written. */
TEST(AlignFiles, InputChangedDuringTheRun) {
    const struct {
        const char *what;
        const char *name;
        int format;
        int from_end; /* the byte changed, counted from the end (frame 399, channel 0 or 1), or
                         0 for the middle one */
    } changes[] = {{"the read channel", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},
                   {"the other channel", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                   {"a FLAC's frame", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0}};
    for (const auto &change : changes) {
        std::string dir = fresh_dir();
        write_fixture(dir, {change.name, change.format, 2, 400, {100, 5}});
        write_fixture(dir, {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {300}});
        pause_point pause = pause_at(dir, "aligned");
        run_setup setup;
        setup.dir = dir;
        setup.env = {pause.env};
        running run = run_start(setup, {change.name, "b.wav"});
        ASSERT_TRUE(pause_reached(pause)) << change.what;
        /* Same length, same inode, one sample changed. */
        const std::string path = dir + "/" + change.name;
        std::string bytes = slurp(path);
        bytes[change.from_end ? bytes.size() - change.from_end : bytes.size() / 2] ^= 0x10;
        FILE *f = fopen(path.c_str(), "r+b");
        ASSERT_TRUE(f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        pause_release(pause);
        run_result r = run_wait(run);
        EXPECT_EQ(r.status, 1) << change.what << "\n" << describe(r);
        EXPECT_EQ(r.err, std::string("align: ") + change.name +
                             " no longer holds what the module aligned (did it change?); "
                             "nothing was written\n")
            << change.what;
        EXPECT_EQ(r.out, "") << change.what;
        EXPECT_FALSE(exists(dir + "/aligned")) << change.what;
    }
    /* Its bytes as they were, its change time moved (a chmod): told as it is. */
    std::string dir = fresh_dir();
    write_fixture(dir, {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 400, {100, 5}});
    pause_point pause = pause_at(dir, "aligned");
    run_setup setup;
    setup.dir = dir;
    setup.env = {pause.env};
    running run = run_start(setup, {"a.wav"});
    ASSERT_TRUE(pause_reached(pause));
    ASSERT_EQ(chmod((dir + "/a.wav").c_str(), 0600), 0);
    pause_release(pause);
    run_result r = run_wait(run);
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_EQ(r.err, "align: a.wav was renamed, linked or given other permissions, attributes or "
                     "times while it was aligned (its change time moved), so its other channels "
                     "cannot be shown to hold what was read; nothing was written\n");
    EXPECT_FALSE(exists(dir + "/aligned"));
}

/* A new output is as private as its input (its read and write bits under the umask, never
   execute, set-id or sticky bits); a replaced one keeps the owner (as root) and the
   permissions of the file it replaces. */
TEST(AlignFiles, OutputPermissions) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"private.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40, {10}});
    write_fixture(dir, {"shared.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40, {20}});
    ASSERT_EQ(chmod((dir + "/private.wav").c_str(), 0600), 0);
    ASSERT_EQ(chmod((dir + "/shared.wav").c_str(), 0664), 0);
    run_result r = run_align(dir, {"private.wav", "shared.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    struct stat st;
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat((dir + "/aligned/private.wav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u & ~mask);
    ASSERT_EQ(stat((dir + "/aligned/shared.wav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u & ~mask);

    /* Input modes with execute, set-id and sticky bits: only read and write come. */
    const struct {
        mode_t input, output;
    } modes[] = {{0777, 0666}, {0755, 0644}, {04755, 0644}, {02750, 0640}, {01777, 0666}};
    for (const auto &m : modes) {
        ASSERT_EQ(chmod((dir + "/private.wav").c_str(), m.input), 0);
        r = run_align(dir, {"-o", "modes", "private.wav"});
        ASSERT_EQ(r.status, 0) << describe(r);
        ASSERT_EQ(stat((dir + "/modes/private.wav").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, m.output & ~mask) << std::oct << m.input;
        ASSERT_EQ(unlink((dir + "/modes/private.wav").c_str()), 0);
    }
    ASSERT_EQ(chmod((dir + "/private.wav").c_str(), 0600), 0);

    ASSERT_EQ(chmod((dir + "/aligned/shared.wav").c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((dir + "/aligned/shared.wav").c_str(), 65534, 65534), 0);
    }
    r = run_align(dir, {"-f", "private.wav", "shared.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    ASSERT_EQ(stat((dir + "/aligned/shared.wav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }

    /* Through a named temporary, and over a link (which has no permissions of its own to
       keep), a new output is as private as its input. */
    run_setup named;
    named.dir = dir;
    named.env = {"CRESTSYNC_TEST_TEMPORARIES=named"};
    ASSERT_EQ(run_with(named, {"-o", "named", "private.wav"}).status, 0);
    ASSERT_EQ(stat((dir + "/named/private.wav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u & ~mask);
    ASSERT_EQ(mkdir((dir + "/linked").c_str(), 0777), 0);
    ASSERT_EQ(symlink("../shared.wav", (dir + "/linked/private.wav").c_str()), 0);
    r = run_align(dir, {"-f", "-o", "linked", "private.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    ASSERT_EQ(lstat((dir + "/linked/private.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u & ~mask);

    /* The plot draws every input: as private as the most private of them. */
    r = run_align(dir, {"-o", "plotted", "-p", "plot.svg", "private.wav", "shared.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    ASSERT_EQ(stat((dir + "/plot.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u & ~mask);

    /* A replaced file's access ACL is kept (here one that denies user 65534 what its bits
       give others), where the file system keeps ACLs. */
    auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
        return std::string{(char)tag, (char)(tag >> 8), (char)perm,       (char)(perm >> 8),
                           (char)id,  (char)(id >> 8),  (char)(id >> 16), (char)(id >> 24)};
    };
    const std::string acl = std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) +
                            entry(0x02, 0, 65534) + entry(0x04, 4, ~0u) + entry(0x10, 4, ~0u) +
                            entry(0x20, 4, ~0u);
    const std::string old = dir + "/aligned/shared.wav";
    ASSERT_EQ(chmod(old.c_str(), 0644), 0);
    if (setxattr(old.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0) {
        /* Its temporary is its owner's alone until then: the ACL denies a user whom the bits
           alone would let in (the shim logs each file's bits as it is made). */
        run_setup logged;
        logged.dir = dir;
        logged.env = shim_env("created-modes");
        logged.env.push_back("CRESTSYNC_TEST_TEMPORARIES=named");
        const std::string log = dir + ".modes";
        log_created_modes(logged, log);
        r = run_with(logged, {"-f", "private.wav", "shared.wav"});
        ASSERT_EQ(r.status, 0) << describe(r);
        char kept[256];
        const ssize_t n = getxattr(old.c_str(), "system.posix_acl_access", kept, sizeof kept);
        EXPECT_EQ(n > 0 ? std::string(kept, (size_t)n) : "(none)", acl);
        int made;
        EXPECT_EQ(created_open_to_others(log, &made), "") << "files were made open to others";
        /* Without /proc (a chroot, the shim) too: the ACL is read by the file's path. */
        run_setup bare;
        bare.dir = dir;
        bare.env = shim_env("no-proc");
        r = run_with(bare, {"-f", "private.wav", "shared.wav"});
        ASSERT_EQ(r.status, 0) << describe(r);
        const ssize_t again = getxattr(old.c_str(), "system.posix_acl_access", kept, sizeof kept);
        EXPECT_EQ(again > 0 ? std::string(kept, (size_t)again) : "(none)", acl);
    }
    /* A folder's default ACL, which keeps its new files from others, stands in place of the
       umask for the outputs too, through either kind of temporary. */
    const std::string closed = std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) +
                               entry(0x04, 4, ~0u) + entry(0x20, 0, ~0u);
    ASSERT_EQ(mkdir((dir + "/private").c_str(), 0777), 0);
    if (setxattr((dir + "/private").c_str(), "system.posix_acl_default", closed.data(),
                 closed.size(), 0) == 0) {
        for (const char *kind : {"unnamed", "named"}) {
            run_setup in_folder;
            in_folder.dir = dir;
            in_folder.env = {std::string("CRESTSYNC_TEST_TEMPORARIES=") + kind};
            r = run_with(in_folder, {"-f", "-o", "private", "shared.wav"});
            ASSERT_EQ(r.status, 0) << describe(r);
            ASSERT_EQ(stat((dir + "/private/shared.wav").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0007, 0u) << kind << ": open to others";
        }
    }
}

/* Outputs that libsndfile encodes (FLAC, ALAC, u-law) are read back: an encoder that does not
   keep every sample (libsndfile's ALAC on noise) gives exit 2 and nothing, never a silently
   different file. */
TEST(AlignFiles, EncodedOutputsAreReadBack) {
    std::string dir = fresh_dir();
    uint32_t state = 99;
    write_noise(dir + "/noise.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_20, 2, 48000, 48000, 0.09,
                &state, 0, 1000);
    write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 3000, {2000}});
    run_result r = run_align(dir, {"noise.caf", "late.wav"});
    if (r.status == 0) {
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/noise.caf"),
                                 read_sound(dir + "/aligned/noise.caf"), 1000, {}, &why))
            << "exit 0, yet " << why;
    } else {
        EXPECT_EQ(r.status, 2) << describe(r);
        EXPECT_NE(r.err.find("align: cannot write aligned/noise.caf in its own format: libsndfile "
                             "did not write its samples unchanged"),
                  std::string::npos)
            << describe(r);
        EXPECT_FALSE(exists(dir + "/aligned"));
    }
}

/* The limits that users reach: 128 files but not 129, channel 4 but not 5, a folder with a
   trailing slash, and an existing plot that needs --force like an output. */
TEST(AlignFiles, Limits) {
    std::string dir = fresh_dir();
    std::vector<std::string> many;
    for (int i = 0; i < 129; i++) {
        std::string name = "f" + std::to_string(i) + ".wav";
        write_fixture(dir, {name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 4, {i % 4}});
        many.push_back(name);
    }
    run_result r = run_align(dir, many);
    EXPECT_EQ(r.status, 2) << describe(r);
    EXPECT_NE(r.err.find("at most 128 files can be aligned at once"), std::string::npos);
    many.pop_back();
    r = run_align(dir, many);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(exists(dir + "/aligned/f127.wav"));

    write_fixture(dir, {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 30, {1, 2, 3, 20}});
    r = run_align(dir, {"-c", "4", "-o", "four/", "quad.wav"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(r.out.find("\nwrote four/quad.wav\n"), std::string::npos) << describe(r);
    r = run_align(dir, {"-c", "5", "-o", "five", "quad.wav"});
    EXPECT_EQ(r.status, 2) << describe(r);
    EXPECT_NE(r.err.find("--channel takes 1 to 4, not 5"), std::string::npos);

    spit(dir + "/plot.svg", "precious");
    r = run_align(dir, {"-o", "p", "--plot", "plot.svg", "quad.wav"});
    EXPECT_EQ(r.status, 2) << describe(r);
    EXPECT_EQ(r.err, "align: plot.svg exists (use --force to overwrite it)\n");
    EXPECT_EQ(slurp(dir + "/plot.svg"), "precious");
    EXPECT_FALSE(exists(dir + "/p"));
    r = run_align(dir, {"-o", "p", "-f", "--plot", "plot.svg", "quad.wav"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(slurp(dir + "/plot.svg").rfind("<?xml", 0), 0u);
}

/* Usage errors, unreadable inputs and refused outputs: the exit status, one line naming the
   culprit, the inputs untouched and no output written. */
TEST(AlignFiles, RefusalsWriteNothing) {
    struct refusal {
        const char *what;
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {"no files", {}, "align: no files given\n"},
        {"channel out of range", {"--channel", "0", "a16.wav"}, "--channel takes 1 to 4"},
        {"channel not a number", {"--channel", "two", "a16.wav"}, "not two"},
        {"missing value", {"a16.wav", "-o"}, "align: -o needs a value\n"},
        {"options after files", {"a16.wav", "--channel", "3"}, "a16.wav has 1 channel, so"},
        {"option without value", {"--plot"}, "--plot needs a value"},
        {"not a sound file", {"a16.wav", "text.wav"}, "cannot read text.wav"},
        {"a CAF whose data follow a chunk too big for libsndfile's reader to skip",
         {"a16.wav", "big.caf"},
         "align: cannot read big.caf: libsndfile would read its samples from byte "},
        {"the same in ALAC",
         {"a16.wav", "bigalac.caf"},
         "align: cannot read bigalac.caf: libsndfile would read its samples from byte "},
        {"an AIFF with a text chunk too long for libsndfile",
         {"a16.wav", "note.aiff"},
         "align: cannot read note.aiff: its AIFF 'ANNO' chunk holds 9000 bytes of text, more than "
         "libsndfile 1.2 reads (about 8 KB)\n"},
        {"the same behind an ID3v2 tag",
         {"a16.wav", "tagged.aiff"},
         "align: cannot read tagged.aiff: its AIFF 'ANNO' chunk holds 9000 bytes of text"},
        {"an AIFF with a comment too long for libsndfile",
         {"a16.wav", "comment.aiff"},
         "align: cannot read comment.aiff: its AIFF 'COMT' chunk holds 9000 bytes of text"},
        {"a CAF that ends inside its data chunk's edit count",
         {"a16.wav", "stopped.caf"},
         "align: cannot read stopped.caf: it has no frames: its CAF data chunk ends before its "
         "first frame\n"},
        {"a CAF that ends at its data chunk's header, before the edit count",
         {"a16.wav", "ended.caf"},
         "align: ended.caf has no frames\n"},
        {"a CAF cut inside its data chunk's 12-byte header",
         {"a16.wav", "inheader.caf"},
         "align: cannot read inheader.caf: it has no frames: its CAF data chunk ends before its "
         "first frame\n"},
        {"an AIFF cut inside its SSND chunk's header",
         {"a16.wav", "cutssnd.aiff"},
         "align: cannot read cutssnd.aiff: it has no frames: its AIFF SSND chunk ends before its "
         "first frame\n"},
        {"an AIFF cut inside its SSND chunk's name",
         {"a16.wav", "namecut.aiff"},
         "align: cannot read namecut.aiff: it has no frames: its AIFF SSND chunk ends before its "
         "first frame\n"},
        {"a CAF cut inside its data chunk's name",
         {"a16.wav", "namecut.caf"},
         "align: cannot read namecut.caf: it has no frames: its CAF data chunk ends before its "
         "first frame\n"},
        {"a CAF that ends where its data chunk would begin",
         {"a16.wav", "nodata.caf"},
         "align: cannot read nodata.caf: it has no frames: it has no CAF data chunk\n"},
        {"an AIFF that ends where its SSND chunk would begin",
         {"a16.wav", "nossnd.aiff"},
         "align: cannot read nossnd.aiff: it has no frames: it has no AIFF SSND chunk\n"},
        {"a compressed 8SVX, another FORM than AIFF's",
         {"a16.wav", "packed.8svx"},
         "align: cannot read packed.8svx: Error in 8SVX / 16SV file, unsupported compression "
         "format.\n"},
        {"a stereo 8SVX cut short",
         {"cutstereo.8svx"},
         "align: cannot read cutstereo.8svx: its 8SVX BODY, which holds its channels one after "
         "the other, is cut short: its last channel is not all there\n"},
        {"an 8SVX behind an ID3v2 tag",
         {"a16.wav", "id3.8svx"},
         "align: cannot read id3.8svx: libsndfile 1.2 cannot read an 8SVX file behind an ID3v2 "
         "tag\n"},
        {"a stereo 8SVX, its channels one after the other, in its own format (libsndfile writes "
         "only mono 8SVX)",
         {"stereo.8svx"},
         "align: cannot write stereo.8svx in its own format: libsndfile cannot write IFF (Amiga "
         "IFF/SVX8/SV16) files coded as Signed 8 bit PCM with 2 channels (--float writes a 32-bit "
         "float WAV)\n"},
        {"a directory", {"a16.wav", "sub/"}, "align: sub/ names no file\n"},
        {"a dot-dot", {"a16.wav", "sub/.."}, "align: sub/.. names no file\n"},
        {"a folder as a file", {"a16.wav", "sub"}, "cannot read sub: it is a folder"},
        {"channel beyond the file",
         {"--channel", "2", "b24.wav", "a16.wav"},
         "a16.wav has 1 channel, so it has no channel 2"},
        {"output is the input", {"-o", ".", "a16.wav"}, "it is the input a16.wav"},
        {"output is the input through ./", {"-o", "./", "./a16.wav"}, "it is the input"},
        {"output is the input, forced",
         {"--force", "-o", "sub", "sub/a16.wav"},
         "it is the input sub/a16.wav"},
        {"output is another input, forced",
         {"--force", "-o", "sub", "b24.wav", "sub/a16.wav"},
         "it is the input sub/a16.wav"},
        {"output is another input given first, forced",
         {"--force", "-o", "sub", "sub/a16.wav", "b24.wav"},
         "it is the input sub/a16.wav"},
        {"output reached through a link to an input",
         {"-f", "-o", "links", "b24.wav"},
         "refusing to write links/b24.wav: it is the input b24.wav"},
        {"plot is an input",
         {"--plot", "b24.wav", "a16.wav", "b24.wav"},
         "it is the input b24.wav"},
        {"two inputs, one output", {"a16.wav", "sub/a16.wav"}, "would both be written"},
        {"plot on an output", {"--plot", "aligned/a16.wav", "a16.wav"}, "would both be written"},
        {"plot on an output, spelled otherwise",
         {"-o", "sub/../out", "--plot", "out/./a16.wav", "a16.wav"},
         "a16.wav and out/./a16.wav would both be written to out/./a16.wav"},
        {"plot names a folder", {"--plot", "sub/", "a16.wav"}, "--plot sub/ names no file"},
        {"plot folder missing", {"--plot", "nowhere/p.svg", "a16.wav"}, "nowhere"},
        {"different rates",
         {"a16.wav", "slow.wav"},
         "slow.wav is at 44100 Hz but a16.wav at 48000 Hz"},
        {"output folder is a file",
         {"-o", "text.wav", "a16.wav"},
         "cannot use the folder text.wav"},
        {"output folder's parent missing",
         {"-o", "no/where", "a16.wav"},
         "cannot make the folder no/where"},
    };
    for (const refusal &c : cases) {
        std::string dir = fresh_dir();
        write_fixture(dir, {"a16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 300, {40}});
        write_fixture(dir, {"b24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 30, {5, 6}});
        write_fixture(dir, {"slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 20, {3}, 44100});
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((dir + "/links").c_str(), 0777), 0);
        ASSERT_EQ(symlink("../b24.wav", (dir + "/links/b24.wav").c_str()), 0);
        write_fixture(dir, {"sub/a16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 10, {3}});
        spit(dir + "/text.wav", "not a sound file\n");
        /* An annotation of 9000 bytes first in an AIFF file (sizes big-endian). */
        write_fixture(dir, {"note.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 300, {40}});
        std::string aiff = slurp(dir + "/note.aiff");
        aiff.insert(12, std::string("ANNO\x00\x00\x23\x28", 8) + std::string(9000, 'n'));
        const uint32_t form = (uint32_t)aiff.size() - 8;
        aiff.replace(
            4, 4,
            std::string{(char)(form >> 24), (char)(form >> 16), (char)(form >> 8), (char)form});
        spit(dir + "/note.aiff", aiff);
        spit(dir + "/tagged.aiff",
             std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0') + aiff);
        /* A COMT chunk of one comment of 9000 bytes in its place. */
        aiff.replace(12, 8, std::string("COMT\x00\x00\x23\x32\x00\x01\0\0\0\0\0\0\x23\x28", 18));
        const uint32_t longer = form + 10;
        aiff.replace(4, 4,
                     std::string{(char)(longer >> 24), (char)(longer >> 16), (char)(longer >> 8),
                                 (char)longer});
        spit(dir + "/comment.aiff", aiff);
        /* CAF files cut 2 bytes into their data chunk's edit count, and just before it. */
        write_fixture(dir, {"stopped.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 300, {40}});
        std::string cut = slurp(dir + "/stopped.caf");
        const size_t samples = (size_t)chunk_data(cut, "data") + 4;
        spit(dir + "/stopped.caf", cut.substr(0, samples - 2));
        spit(dir + "/ended.caf", cut.substr(0, samples - 4));
        spit(dir + "/inheader.caf", cut.substr(0, samples - 4 - 12 + 6));
        spit(dir + "/namecut.caf", cut.substr(0, samples - 4 - 12 + 2));
        spit(dir + "/nodata.caf", cut.substr(0, samples - 4 - 12));
        /* AIFF files cut after their SSND chunk's id, and where it would begin. */
        write_fixture(dir, {"cutssnd.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 300, {40}});
        cut = slurp(dir + "/cutssnd.aiff");
        const size_t ssnd = (size_t)chunk_data(cut, "SSND");
        spit(dir + "/cutssnd.aiff", cut.substr(0, ssnd - 4));
        spit(dir + "/nossnd.aiff", cut.substr(0, ssnd - 8));
        spit(dir + "/namecut.aiff", cut.substr(0, ssnd - 8 + 3));
        /* An 8SVX whose VHDR names Fibonacci-delta compression, which libsndfile refuses. */
        write_fixture(dir, {"packed.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 300, {40}});
        cut = slurp(dir + "/packed.8svx");
        cut[(size_t)chunk_data(cut, "VHDR") + 15] = 1;
        spit(dir + "/packed.8svx", cut);
        /* A stereo 8SVX (a CHAN chunk of 6), whose BODY holds the left channel, then the
           right. */
        write_fixture(dir, {"a8.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 300, {40}});
        cut = slurp(dir + "/a8.8svx");
        cut.insert(cut.find("BODY"), std::string("CHAN\0\0\0\x04\0\0\0\x06", 12));
        for (int i = 0; i < 4; i++)
            cut[4 + i] = (char)((cut.size() - 8) >> (24 - 8 * i));
        spit(dir + "/stereo.8svx", cut);
        spit(dir + "/cutstereo.8svx", cut.substr(0, cut.size() - 10));
        /* An 8SVX of an odd BODY behind an ID3v2 tag, whose opening libsndfile never ends. */
        write_fixture(dir, {"id3.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 301, {40}});
        spit(dir + "/id3.8svx", std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0') +
                                    slurp(dir + "/id3.8svx"));
        /* A 'free' chunk of 60000 bytes put before the data. */
        for (std::string name : {"big.caf", "bigalac.caf"}) {
            write_fixture(
                dir, {name,
                      SF_FORMAT_CAF | (name == "big.caf" ? SF_FORMAT_PCM_16 : SF_FORMAT_ALAC_16),
                      1,
                      300,
                      {40}});
            std::string caf = slurp(dir + "/" + name);
            caf.insert((size_t)chunk_data(caf, "data") - 12, "free" + std::string(5, '\0') +
                                                                 std::string("\x00\xea\x60", 3) +
                                                                 std::string(60000, '\0'));
            spit(dir + "/" + name, caf);
        }
        std::map<std::string, std::string> before = snapshot(dir);

        run_result r = run_align(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.what << "\n" << describe(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << describe(r);
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(dir), before) << c.what;
        EXPECT_FALSE(exists(dir + "/aligned")) << c.what;
        EXPECT_FALSE(exists(dir + "/out")) << c.what;
    }
}

} // namespace
