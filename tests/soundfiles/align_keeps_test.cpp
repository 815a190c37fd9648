// What `crestsync-host align` keeps of every file, past what libsndfile would: samples through
// every encoded coding at any shift, channel count and length; the header's layout, depth and
// rate; u-law bytes; and what it refuses: damaged FLAC, rates that differ as stored, outputs
// that could not keep the input's rate. Each table row is a fault that a user met.
#include "align_harness.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

/* Frames that a block of the tool's reader holds for CHANNELS (128 KiB of 4-byte samples). */
int32_t block_frames(int channels) {
    return (128 << 10) / (channels * 4);
}

std::string names_of(const std::vector<std::string> &args) {
    std::string text;
    for (const std::string &a : args)
        text += a + " ";
    return text;
}

/* Whether libsndfile writes the samples of the file at PATH, behind SHIFT frames of zeros,
   back unchanged in its own format (its ALAC encoder does not for every input: 20-bit
   stereo, for one). */
bool libsndfile_keeps(const std::string &path, int32_t shift) {
    sound_data in = read_sound(path);
    in.ints.insert(in.ints.begin(), (size_t)shift * in.info.channels, 0);
    in.info.frames += shift;
    SF_INFO info = in.info;
    const std::string copy = path + ".copy";
    SNDFILE *sf = sf_open(copy.c_str(), SFM_WRITE, &info);
    if (!sf)
        return false;
    fflush(stdout);
    const int saved = dup(1), quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1); /* the encoder's chatter */
    sf_writef_int(sf, in.ints.data(), in.info.frames);
    sf_close(sf);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(quiet);
    sound_data back = read_sound(copy);
    unlink(copy.c_str());
    return back.ok && back.ints == in.ints;
}

/* Outputs that libsndfile encodes, and --float ones, are read back and hold exactly what was
   given: for every coding, 1 to 7 channels, lengths under and over one block, and shifts 0,
   odd and even (the files' peaks at P, P - 3, P - 4). */
TEST(AlignKeeps, EncodedOutputsAtAnyShiftAndWidth) {
    struct coding {
        const char *name;
        int format;
        bool as_float;
    } codings[] = {
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, false},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, false},
        {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, false},
        {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_20, false},
        {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_24, false},
        {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_32, false},
        {"wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, false},
        {"au", SF_FORMAT_AU | SF_FORMAT_ULAW, false},
        {"wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, true},
        {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
    };
    for (const coding &c : codings) {
        for (int channels : {1, 2, 3, 5, 7}) {
            for (bool long_one : {false, true}) {
                const int32_t frames = long_one ? block_frames(channels) + 101 : 300;
                const int32_t peak = frames - 150;
                std::string dir = fresh_dir();
                std::vector<std::string> args = {"-o", "out"};
                if (c.as_float)
                    args.push_back("--float");
                const int32_t peaks[] = {peak, peak - 3, peak - 4};
                for (int f = 0; f < 3; f++) {
                    fixture fx = {"f" + std::to_string(f) + "." + c.name, c.format, channels,
                                  frames, std::vector<int32_t>(channels, peak - 20)};
                    fx.peaks[0] = peaks[f];
                    write_fixture(dir, fx);
                    args.push_back(fx.name);
                }
                const std::string what = "format " + std::to_string(c.format) + ", " +
                                         std::to_string(channels) + " channels, " +
                                         std::to_string(frames) + " frames: " + names_of(args);
                run_result r = run_align(dir, args);
                bool kept = true;
                for (int f = 0; f < 3; f++)
                    kept = kept && (c.as_float ||
                                    libsndfile_keeps(dir + "/f" + std::to_string(f) + "." + c.name,
                                                     peak - peaks[f]));
                if (!kept) {
                    EXPECT_EQ(r.status, 2) << what << "\n" << describe(r);
                    EXPECT_NE(r.err.find("libsndfile did not write its samples unchanged"),
                              std::string::npos)
                        << what << "\n"
                        << describe(r);
                    continue;
                }
                ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
                for (int f = 0; f < 3; f++) {
                    const std::string name = "f" + std::to_string(f) + "." + c.name;
                    std::string why;
                    EXPECT_TRUE(delayed_copy(read_sound(dir + "/" + name),
                                             read_sound(dir + "/out/" + name), peak - peaks[f], {},
                                             &why))
                        << what << ": " << name << ": " << why;
                }
            }
        }
    }
}

/* A FLAC input is decoded by the reference library: a frame missing (with or without an MD5:
   the library's silence in its place is no frame of the file), a byte changed at the
   start, middle or end, or samples that do not match the stored MD5 stop the run (exit 2,
   naming the file and, where the decoder knows it, the frame) and leave nothing; a file cut
   in half is aligned as far as it goes, with a warning; an ID3 tag before the stream is read
   past, in both readings; bytes after the last frame are no damage, also where STREAMINFO
   does not know the length, which still stops at damage before them. */
TEST(AlignKeeps, FlacInputsAreCheckedByTheirDecoder) {
    std::string base = fresh_dir();
    write_fixture(base, {"whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 60000, {30000}});
    const std::string whole = slurp(base + "/whole.flac");
    const std::vector<long> frames = flac_frame_offsets(base + "/whole.flac");
    ASSERT_GT(frames.size(), 6u);
    const size_t last = frames.size() - 2; /* the last frame starts there */
    auto flipped = [&](size_t frame) {
        std::string b = whole;
        b[(size_t)(frames[frame] + frames[frame + 1]) / 2] ^= 0x10;
        return b;
    };
    std::string dropped = whole.substr(0, (size_t)frames[3]) + whole.substr((size_t)frames[4]);
    const int block = (uint8_t)whole[8] << 8 | (uint8_t)whole[9]; /* STREAMINFO's least */
    const std::string missing = "align: cannot read in.flac: its FLAC data is damaged at frame " +
                                std::to_string(3 * block) + " (frames " +
                                std::to_string(3 * block) + " to " + std::to_string(4 * block - 1) +
                                " are missing)\n";
    std::string md5 = whole;
    md5[30] ^= 0x01; /* inside STREAMINFO's MD5 */
    const std::string id3 =
        std::string("ID3\x04\x00\x00\x00\x00\x00\x10", 10) + std::string(16, '\0') + whole;
    /* STREAMINFO's count of frames 0, as an encoder writing to a pipe leaves it. */
    auto unknown = [](std::string b) {
        b[21] = (char)(b[21] & 0xF0);
        b.replace(22, 4, 4, '\0');
        return b;
    };
    std::string lost_last = whole;
    lost_last[(size_t)frames[last]] ^= 0x10; /* the last frame's sync code */
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    /* Bytes after the last frame that hold FLAC's sync code now and then, as an APE tag with
       a picture does: the decoder takes them for frame headers that are damaged. */
    std::string synced(1 << 16, '\0');
    for (size_t i = 0, x = 12345; i < synced.size(); i++) {
        x = x * 1103515245 + 12345;
        synced[i] = (char)(x >> 16);
        if (i % 4096 == 100)
            synced.replace(i, 2, "\xff\xf8");
    }
    /* An ID3v1 tag whose fields end in zeros, as they mostly do. */
    const std::string id3v1_zeros = "TAGtitle" + std::string(120, '\0');
    /* An APE tag of one item, its footer alone (no header). */
    auto le32s = [](uint32_t v) {
        return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
    };
    const std::string ape = le32s(1) + le32s(0) + std::string("Title\0x", 7) + "APETAGEX" +
                            le32s(2000) + le32s(47) + le32s(1) + le32s(0x80000000) +
                            std::string(8, '\0'); /* saying it has a header, as some writers do */
    /* No MD5, as an encoder writing to a pipe leaves it too. */
    auto no_md5 = [](std::string b) { return b.replace(26, 16, 16, '\0'); };
    struct damage {
        const char *what;
        std::string bytes;
        int status;
        std::string err_has;
    } cases[] = {
        {"a frame dropped", dropped, 2, missing},
        {"a frame dropped, no MD5", no_md5(dropped), 2, missing},
        {"a byte changed at the start", flipped(0), 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame 0"},
        {"a byte changed in the middle", flipped(frames.size() / 2), 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"a byte changed at the end", flipped(last), 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"its MD5 does not match", md5, 2,
         "align: cannot read in.flac: its decoded samples do not match the MD5 checksum stored "
         "in it\n"},
        {"cut in half, inside a frame",
         whole.substr(0, (size_t)(frames[frames.size() / 2] + frames[frames.size() / 2 + 1]) / 2),
         0, "align: warning: in.flac is shorter than its header says; its "},
        {"an ID3 tag first", id3, 0, ""},
        {"an ID3v1 tag at the end", whole + id3v1, 0, ""},
        {"bytes after the last frame", whole + std::string(1000, '\0'), 0, ""},
        {"bytes after the last frame that hold its sync code", whole + synced, 0, ""},
        {"unknown length, an ID3v1 tag at the end", unknown(whole) + id3v1, 0, ""},
        {"unknown length, a byte changed at the end", unknown(flipped(last)) + id3v1, 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"unknown length, no MD5, the last frame's sync lost", no_md5(unknown(lost_last)), 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"the same, an ID3v1 tag after it", no_md5(unknown(lost_last)) + id3v1, 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"unknown length, no MD5, zeros and an ID3v1 tag",
         no_md5(unknown(whole)) + std::string(100, '\0') + id3v1_zeros, 0, ""},
        {"unknown length, no MD5, an ID3v1 tag and zeros",
         no_md5(unknown(whole)) + id3v1_zeros + std::string(100, '\0'), 0, ""},
        {"unknown length, no MD5, an APE tag without its header", no_md5(unknown(whole)) + ape, 0,
         ""},
        {"unknown length, no MD5, zeros after the last frame",
         no_md5(unknown(whole)) + std::string(500, '\0'), 0, ""},
        {"unknown length, no MD5, a frame dropped", no_md5(unknown(dropped)) + id3v1, 2, missing},
        {"unknown length, bytes between two frames",
         unknown(whole.substr(0, (size_t)frames[3]) + id3v1 + whole.substr((size_t)frames[3])), 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
        {"unknown length, the last frame's sync lost", unknown(lost_last) + id3v1, 2,
         "align: cannot read in.flac: its FLAC data is damaged at frame "},
    };
    for (const damage &c : cases) {
        std::string dir = fresh_dir();
        spit(dir + "/in.flac", c.bytes);
        write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40000, {35000}});
        std::map<std::string, std::string> before = snapshot(dir);
        run_result r = run_align(dir, {"-o", "out", "in.flac", "late.wav"});
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << describe(r);
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << c.what << "\n" << describe(r);
        if (c.status != 0) {
            EXPECT_EQ(snapshot(dir), before) << c.what;
            continue;
        }
        sound_data out = read_sound(dir + "/out/in.flac");
        EXPECT_TRUE(out.ok) << c.what;
        if (c.err_has.empty()) {
            std::string why;
            EXPECT_TRUE(delayed_copy(read_sound(base + "/whole.flac"), out, 5000, {}, &why))
                << c.what << ": " << why;
        }
    }
}

/* The raw bytes are taken only where their decoding has been shown to agree with libsndfile's
   on samples that are not silence: with a misread byte order (the test hook) and a lead-in of
   silence longer than a block, big-endian and float AIFF and CAF files still align on their
   true peaks, bit for bit. */
TEST(AlignKeeps, RawBytesNeedAgreementPastSilence) {
    const fixture files[] = {
        {"be16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 70000, {60000, 61000}},
        {"be24.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 1, 70000, {65000}},
        {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 70000, {62000, 100}},
        {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 1, 70000, {64000}},
    };
    std::string dir = fresh_dir();
    std::vector<std::string> args = {"-o", "out"};
    for (const fixture &f : files) {
        write_fixture(dir, f);
        /* Silence up to frame 50000, in every channel. */
        SF_INFO info = {};
        SNDFILE *sf = sf_open((dir + "/" + f.name).c_str(), SFM_RDWR, &info);
        ASSERT_TRUE(sf) << f.name;
        std::vector<double> zeros((size_t)50000 * f.channels, 0.0);
        sf_seek(sf, 0, SEEK_SET);
        ASSERT_EQ(sf_writef_double(sf, zeros.data(), 50000), 50000) << f.name;
        sf_close(sf);
        args.push_back(f.name);
    }
    run_setup setup;
    setup.dir = dir;
    setup.env = {"CRESTSYNC_TEST_RAW_MISREAD=1"};
    run_result r = run_with(setup, args);
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(r.out.find("common peak index: 65000\n"), std::string::npos) << describe(r);
    for (const fixture &f : files) {
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/" + f.name), read_sound(dir + "/out/" + f.name),
                                 65000 - f.peaks[0], {}, &why))
            << f.name << ": " << why;
    }
}

/* Little-endian and big-endian 32-bit values, as stored. */
std::string le32(uint32_t v) {
    return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
}
std::string le16(uint32_t v) {
    return std::string{(char)v, (char)(v >> 8)};
}
std::string be16(uint32_t v) {
    return std::string{(char)(v >> 8), (char)v};
}

/* Changes the file at PATH: BYTES put at OFFSET into the data of its chunk ID. */
void patch(const std::string &path, const char *id, long offset, const std::string &bytes) {
    std::string b = slurp(path);
    long at = chunk_data(b, id);
    ASSERT_GE(at, 0) << path << " has no " << id;
    b.replace((size_t)(at + offset), bytes.size(), bytes);
    spit(path, b);
}

/* The bytes of chunk ID's fields (its first N bytes) in the file at PATH. */
std::string fields(const std::string &path, const char *id, size_t n) {
    std::string b = slurp(path);
    long at = chunk_data(b, id);
    return at < 0 ? "(no " + std::string(id) + ")" : b.substr((size_t)at, n);
}

std::string be32(uint32_t v) {
    return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

/* A JUNK chunk of BYTES put first in the RIFF or AIFF file at PATH. */
void put_chunk_first(const std::string &path, uint32_t bytes) {
    std::string b = slurp(path);
    const bool big = b.compare(0, 4, "FORM") == 0;
    b.insert(12, "JUNK" + (big ? be32(bytes) : le32(bytes)) + std::string(bytes, 'j'));
    const uint32_t size = (uint32_t)(b.size() - 8);
    b.replace(4, 4, big ? be32(size) : le32(size));
    spit(path, b);
}

/* An ID3v2.3 tag of SIZE bytes after its own 10, the size as ID3 gives it: seven bits a byte. */
std::string id3v2(uint32_t size) {
    std::string tag("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += (char)((size >> shift) & 0x7F);
    return tag + std::string(size, '\0');
}

const std::string B_FORMAT =
    std::string("\x01\x00\x00\x00\x21\x07\xd3\x11\x86\x44\xc8\xc1\xca\x00\x00\x00", 16);
/* 44055.944 Hz as an 80-bit float, and as CAF's 64-bit one. */
const std::string AIFF_44055_944 = std::string("\x40\x0e\xac\x17\xf1\xa9\xfb\xe7\x70\x00", 10);
const std::string CAF_44055_944 = std::string("\x40\xe5\x82\xfe\x35\x3f\x7c\xee", 8);

/* The header's layout, depth and rate, as stored, come out as they went in: WAVEX masks (none,
   partial, with the high bit) and B-format, declared depths of 12 and 20 bits in WAV, WAVEX
   and AIFF and of 0 valid bits in WAVEX, a big-endian (RIFX) WAV, fractional AIFF and CAF
   rates, WAVEX and AIFF files behind ID3v2 tags (which the outputs go without), and RF64 files
   whose fmt is plain (libsndfile writes RF64 extensible, with a mask), and AIFC files whose
   compression type names little-endian samples as Apple does ('sowt') or says none ('NONE',
   which libsndfile would write as a plain AIFF). Each row's
   chunk fields are compared byte for byte, and its samples behind the shift. */
TEST(AlignKeeps, HeadersSayWhatTheInputsSay) {
    struct header_case {
        const char *what;
        fixture file;
        const char *chunk;
        long offset;     /* where the patch goes in the chunk's data */
        std::string set; /* the patch */
        size_t compared; /* bytes of the chunk's data that must be the input's (COMM: past
                            its frame count) */
        std::vector<std::string> flags;
        std::string expect;   /* the output's chunk fields, when not the input's */
        uint32_t junk = 0;    /* bytes of a chunk put before every other */
        std::string tag = ""; /* put before the file (ID3v2 tags, which libsndfile skips) */
        bool plain = false;   /* the fmt chunk made plain, a JUNK chunk in its last 24 bytes */
    } cases[] = {
        {"WAVEX without positions",
         {"m0.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         20,
         le32(0),
         40,
         {},
         ""},
        {"WAVEX with a partial mask",
         {"m3.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         20,
         le32(0x3),
         40,
         {},
         ""},
        {"WAVEX mask with the high bit",
         {"mh.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 8, 400, {100, 1, 2, 3, 4, 5, 6, 7}},
         "fmt ",
         20,
         le32(0x800000FF),
         40,
         {},
         ""},
        {"WAVEX B-format",
         {"bf.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         24,
         B_FORMAT,
         40,
         {},
         ""},
        {"WAVEX of 20 valid bits",
         {"v20.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 400, {100, 1}},
         "fmt ",
         18,
         le16(20),
         40,
         {},
         ""},
        {"WAV of 12 bits",
         {"p12.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {100}},
         "fmt ",
         14,
         le16(12),
         16,
         {},
         ""},
        {"WAV of 20 bits",
         {"p20.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 400, {100}},
         "fmt ",
         14,
         le16(20),
         16,
         {},
         ""},
        {"AIFF of 12 bits",
         {"a12.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}},
         "COMM",
         6,
         be16(12),
         18,
         {},
         ""},
        {"AIFF of 20 bits",
         {"a20.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 400, {100, 1}},
         "COMM",
         6,
         be16(20),
         18,
         {},
         ""},
        {"AIFF at 44055.944 Hz",
         {"fr.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056},
         "COMM",
         8,
         AIFF_44055_944,
         18,
         {},
         ""},
        {"CAF at 44055.944 Hz",
         {"fr.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056},
         "desc",
         0,
         CAF_44055_944,
         32,
         {},
         ""},
        {"B-format as floats",
         {"bff.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         24,
         B_FORMAT,
         0,
         {"--float"},
         ""},
        {"WAV of 20 bits as floats",
         {"p20f.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 400, {100}},
         "fmt ",
         14,
         le16(20),
         0,
         {"--float"},
         le16(32)},
        {"WAVEX without positions behind a 2 MiB chunk",
         {"j0.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         20,
         le32(0),
         40,
         {},
         "",
         2 << 20},
        {"AIFF at 44055.944 Hz behind a 2 MiB chunk",
         {"jfr.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056},
         "COMM",
         8,
         AIFF_44055_944,
         18,
         {},
         "",
         2 << 20},
        {"WAVEX of 0 valid bits",
         {"v0.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 400, {100, 1}},
         "fmt ",
         18,
         le16(0),
         40,
         {},
         ""},
        {"RIFX WAV of 20 bits",
         {"x20.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24 | SF_ENDIAN_BIG, 2, 400, {100, 1}},
         "fmt ",
         14,
         be16(20),
         16,
         {},
         ""},
        {"WAVEX with a partial mask behind an ID3v2 tag of 200 bytes",
         {"t3.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         18,
         le16(20) + le32(0x3),
         40,
         {},
         "",
         0,
         id3v2(200)},
        {"AIFF at 44055.944 Hz behind two ID3v2 tags",
         {"tfr.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056},
         "COMM",
         8,
         AIFF_44055_944,
         18,
         {},
         "",
         0,
         id3v2(20) + id3v2(0x4000)},
        {"one channel of a partial mask",
         {"mono.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 4, 400, {1, 100, 2, 3}},
         "fmt ",
         20,
         le32(0x30),
         0,
         {"--mono", "-c", "2"},
         le32(0x20)},
        {"AIFC of 24 bits marked sowt",
         {"s24.aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_24 | SF_ENDIAN_LITTLE, 2, 400, {100, 1}},
         "COMM",
         18,
         "sowt",
         22,
         {},
         ""},
        {"AIFC of 32 bits marked sowt",
         {"s32.aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_32 | SF_ENDIAN_LITTLE, 1, 400, {100}},
         "COMM",
         18,
         "sowt",
         22,
         {},
         ""},
        {"AIFC of 16 bits marked NONE",
         {"n16.aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 2, 400, {100, 1}},
         "COMM",
         18,
         "NONE",
         22,
         {},
         ""},
        {"plain RF64 of 4 channels",
         {"p4.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 4, 400, {100, 1, 2, 3}},
         "fmt ",
         14,
         le16(24),
         16,
         {},
         "",
         0,
         "",
         true},
        {"plain RF64 of 20 bits",
         {"p20.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 1, 400, {100}},
         "fmt ",
         14,
         le16(20),
         16,
         {},
         "",
         0,
         "",
         true},
    };
    for (const header_case &c : cases) {
        std::string dir = fresh_dir();
        write_fixture(dir, c.file);
        if (c.plain) {
            std::string b = slurp(dir + "/" + c.file.name);
            const long at = chunk_data(b, "fmt ");
            ASSERT_GE(at, 0) << c.what;
            b.replace((size_t)at - 4, 4, le32(16));
            b.replace((size_t)at, 2, le16(1));
            b.replace((size_t)at + 16, 24, "JUNK" + le32(16) + std::string(16, '\0'));
            spit(dir + "/" + c.file.name, b);
        }
        patch(dir + "/" + c.file.name, c.chunk, c.offset, c.set);
        if (c.junk)
            put_chunk_first(dir + "/" + c.file.name, c.junk);
        /* The input's fields are compared as they are before the tag. */
        const std::string untagged = fresh_dir() + "/" + c.file.name;
        spit(untagged, slurp(dir + "/" + c.file.name));
        spit(dir + "/" + c.file.name, c.tag + slurp(untagged));
        /* A later file at the same rate, as stored. */
        std::string late = c.file.name.substr(c.file.name.rfind('.'));
        late = "late" + late;
        fixture later = {late,
                         c.file.format,
                         c.file.channels,
                         600,
                         std::vector<int32_t>(c.file.channels, 300),
                         c.file.rate};
        write_fixture(dir, later);
        if (c.chunk == std::string("COMM") && c.offset == 8)
            patch(dir + "/" + late, "COMM", 8, c.set);
        if (c.chunk == std::string("desc"))
            patch(dir + "/" + late, "desc", 0, c.set);
        std::vector<std::string> args = c.flags;
        for (const std::string &a : {std::string("-o"), std::string("out"), c.file.name, late})
            args.push_back(a);
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << c.what << "\n" << describe(r);
        const std::string in = dir + "/" + c.file.name, out = dir + "/out/" + c.file.name;
        const size_t from = c.chunk == std::string("COMM") ? 6 : 0;
        if (c.compared)
            EXPECT_EQ(fields(out, c.chunk, c.compared).substr(from),
                      fields(untagged, c.chunk, c.compared).substr(from))
                << c.what;
        else if (!c.expect.empty())
            EXPECT_EQ(fields(out, c.chunk, c.offset + c.expect.size()).substr(c.offset), c.expect)
                << c.what;
        else /* the patch itself, with the output's own coding in a sub-format */
            EXPECT_EQ(fields(out, c.chunk, c.offset + 16).substr(c.offset + 2), c.set.substr(2))
                << c.what;
        std::string why;
        std::vector<int> channels;
        if (std::find(c.flags.begin(), c.flags.end(), "--mono") != c.flags.end())
            channels.push_back(1);
        EXPECT_TRUE(delayed_copy(read_sound(in), read_sound(out), 200, channels, &why))
            << c.what << ": " << why;
    }
}

/* AIFF and CAF channel maps (B-format, quad positions) are carried as libsndfile reads them. */
TEST(AlignKeeps, ChannelMapsCarried) {
    struct map_case {
        const char *name;
        int format;
        int map[4];
    } cases[] = {
        {"b.caf",
         SF_FORMAT_CAF | SF_FORMAT_PCM_16,
         {SF_CHANNEL_MAP_AMBISONIC_B_W, SF_CHANNEL_MAP_AMBISONIC_B_X, SF_CHANNEL_MAP_AMBISONIC_B_Y,
          SF_CHANNEL_MAP_AMBISONIC_B_Z}},
        {"quad.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
          SF_CHANNEL_MAP_REAR_RIGHT}},
    };
    for (const map_case &c : cases) {
        std::string dir = fresh_dir();
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 4, info.format = c.format;
        SNDFILE *sf = sf_open((dir + "/" + c.name).c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        ASSERT_EQ(sf_command(sf, SFC_SET_CHANNEL_MAP_INFO, (void *)c.map, sizeof c.map), SF_TRUE);
        std::vector<short> v(4 * 400, 0);
        v[4 * 100] = 20000;
        sf_writef_short(sf, v.data(), 400);
        sf_close(sf);
        write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 400, {300}});
        run_result r = run_align(dir, {"-o", "out", c.name, "late.wav"});
        ASSERT_EQ(r.status, 0) << c.name << "\n" << describe(r);
        SF_INFO back = {};
        sf = sf_open((dir + "/out/" + c.name).c_str(), SFM_READ, &back);
        ASSERT_TRUE(sf) << c.name;
        int map[4] = {0};
        EXPECT_EQ(sf_command(sf, SFC_GET_CHANNEL_MAP_INFO, map, sizeof map), SF_TRUE) << c.name;
        sf_close(sf);
        EXPECT_EQ(memcmp(map, c.map, sizeof map), 0)
            << c.name << ": " << map[0] << " " << map[1] << " " << map[2] << " " << map[3];
    }
}

/* libsndfile's 24-bit PAF writer fills its last block of 10 frames with zeros, which its
   header counts: an output whose frames are not a multiple of 10 is refused before it is
   written, with how many frames it would have more; others, and 16-bit PAF at any length, are
   the input's samples behind the shift. */
TEST(AlignKeeps, Paf24OutputsOfWholeBlocks) {
    const struct {
        int format;
        int channels;
        int32_t apart; /* the peaks' distance: the first file's shift */
        int status;
    } cases[] = {
        {SF_FORMAT_PAF | SF_FORMAT_PCM_24, 2, 10, 0}, {SF_FORMAT_PAF | SF_FORMAT_PCM_24, 2, 7, 2},
        {SF_FORMAT_PAF | SF_FORMAT_PCM_24, 1, 13, 2}, {SF_FORMAT_PAF | SF_FORMAT_PCM_24, 3, 20, 0},
        {SF_FORMAT_PAF | SF_FORMAT_PCM_16, 2, 7, 0},
    };
    for (const auto &c : cases) {
        const std::string what = std::to_string(c.format) + ", " + std::to_string(c.channels) +
                                 " channels, " + std::to_string(c.apart) + " apart";
        std::string dir = fresh_dir();
        write_fixture(dir, {"a.paf", c.format, c.channels, 300,
                            std::vector<int32_t>((size_t)c.channels, 100)});
        write_fixture(dir, {"b.paf", c.format, c.channels, 300,
                            std::vector<int32_t>((size_t)c.channels, 100 + c.apart)});
        run_result r = run_align(dir, {"-o", "out", "a.paf", "b.paf"});
        EXPECT_EQ(r.status, c.status) << what << "\n" << describe(r);
        if (c.status != 0) {
            const int32_t frames = 300 + c.apart;
            EXPECT_EQ(r.err, "align: cannot write out/a.paf: libsndfile's 24-bit PAF writer fills "
                             "its last block of 10 frames, so the output would hold " +
                                 std::to_string(10 - frames % 10) + " frames of zeros past its " +
                                 std::to_string(frames) + " (--float writes a 32-bit float WAV)\n")
                << what;
            EXPECT_FALSE(exists(dir + "/out")) << what;
            continue;
        }
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/a.paf"), read_sound(dir + "/out/a.paf"),
                                 c.apart, {}, &why))
            << what << ": " << why;
        EXPECT_EQ(read_sound(dir + "/out/a.paf").info.frames, 300 + c.apart) << what;
    }
}

/* The entries of the FLAC file at PATH's Vorbis comment, one a line. */
static std::string flac_comments(const std::string &path) {
    FLAC__StreamMetadata *tags = nullptr;
    if (!FLAC__metadata_get_tags(path.c_str(), &tags))
        return "(none)";
    std::string all;
    for (FLAC__uint32 i = 0; i < tags->data.vorbis_comment.num_comments; i++)
        all += std::string((const char *)tags->data.vorbis_comment.comments[i].entry,
                           tags->data.vorbis_comment.comments[i].length) +
               "\n";
    FLAC__metadata_object_delete(tags);
    return all;
}

/* A FLAC's channel mask comment (WAVEFORMATEXTENSIBLE_CHANNEL_MASK, which the reference
   encoder writes for a layout other than FLAC's default and its decoder gives back) is carried
   into the FLAC output, beside libsndfile's text tags (which it writes in lower case) or in a
   comment block of its own; with --mono as the read channel's position. The output decodes to
   the input's samples. */
TEST(AlignKeeps, FlacChannelMaskCommentCarried) {
    struct mask_case {
        const char *name;
        int channels;
        const char *mask;
        std::string title; /* none where empty */
        std::vector<std::string> flags;
        std::string want;  /* the output's comment */
        std::string again; /* a second mask entry after the first (metaflac appends), or "" */
    } cases[] = {
        {"s51.flac",
         6,
         "0x003F",
         "t",
         {},
         "title=t\nWAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x003F\n",
         ""},
        {"quad.flac", 4, "0x0107", "", {}, "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x0107\n", ""},
        /* Two entries: the first holds, as the reference decoder takes it. */
        {"twice.flac", 4, "0x0107", "", {}, "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x0107\n", "0x0033"},
        {"s51.flac",
         6,
         "0x003F",
         "",
         {"-m", "-c", "3"},
         "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x0004\n",
         ""},
        /* A comment block past 1 MiB, as a long title makes it. */
        {"long.flac",
         2,
         "0x0003",
         std::string(1500000, 't'),
         {},
         "title=" + std::string(1500000, 't') + "\nWAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x0003\n",
         ""},
    };
    for (const mask_case &c : cases) {
        const std::string what = std::string(c.name) + (c.flags.empty() ? "" : " --mono");
        std::string dir = fresh_dir();
        std::vector<int32_t> peaks((size_t)c.channels, 100);
        write_fixture(dir, {c.name, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, c.channels, 20000, peaks});
        FLAC__Metadata_Chain *chain = FLAC__metadata_chain_new();
        ASSERT_TRUE(FLAC__metadata_chain_read(chain, (dir + "/" + c.name).c_str())) << what;
        FLAC__StreamMetadata *tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        if (!c.title.empty()) {
            ASSERT_TRUE(FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
                &entry, "TITLE", c.title.c_str()));
            FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false);
        }
        ASSERT_TRUE(FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
            &entry, "WAVEFORMATEXTENSIBLE_CHANNEL_MASK", c.mask));
        FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false);
        if (!c.again.empty()) {
            ASSERT_TRUE(FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
                &entry, "WAVEFORMATEXTENSIBLE_CHANNEL_MASK", c.again.c_str()));
            FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false);
        }
        FLAC__Metadata_Iterator *it = FLAC__metadata_iterator_new();
        FLAC__metadata_iterator_init(it, chain);
        ASSERT_TRUE(FLAC__metadata_iterator_insert_block_after(it, tags)) << what;
        FLAC__metadata_iterator_delete(it);
        ASSERT_TRUE(FLAC__metadata_chain_write(chain, false, false)) << what;
        FLAC__metadata_chain_delete(chain);
        write_fixture(dir,
                      {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 20000, {300, 300, 300}});

        std::vector<std::string> args = c.flags;
        for (const char *a : {"-o", "out", c.name, "late.wav"})
            args.push_back(a);
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
        const std::string out = dir + "/out/" + c.name;
        EXPECT_EQ(flac_comments(out), c.want) << what;
        std::string why;
        std::vector<int> channels;
        if (!c.flags.empty())
            channels = {2};
        EXPECT_TRUE(
            delayed_copy(read_sound(dir + "/" + c.name), read_sound(out), 200, channels, &why))
            << what << ": " << why;
    }
}

/* An AIFC file of one-byte samples, marked big-endian ('twos') or little-endian ('sowt'),
   which name the same bytes: aligned as the plain AIFF of those bytes (libsndfile writes no
   one-byte AIFC), its samples behind the shift. */
TEST(AlignKeeps, OneByteAifc) {
    for (const char *code : {"twos", "sowt"}) {
        std::string dir = fresh_dir();
        for (const char *name : {"a.aifc", "late.aifc"}) {
            const int peak = name[0] == 'a' ? 100 : 300;
            std::string data(400, '\0');
            for (int k = 0; k < 400; k++)
                data[(size_t)k] = (char)(k == peak ? 120 : k % 7 - 3);
            const std::string comm = std::string("\x00\x01", 2) + be32(400) + be16(8) +
                                     std::string("\x40\x0e\xbb\x80\0\0\0\0\0\0", 10) + code +
                                     std::string(2, '\0');
            const std::string body = "AIFCFVER" + be32(4) + be32(0xA2805140) + "COMM" +
                                     be32((uint32_t)comm.size()) + comm + "SSND" + be32(8 + 400) +
                                     std::string(8, '\0') + data;
            spit(dir + "/" + name, "FORM" + be32((uint32_t)body.size()) + body);
        }
        run_result r = run_align(dir, {"-o", "out", "a.aifc", "late.aifc"});
        ASSERT_EQ(r.status, 0) << code << "\n" << describe(r);
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/a.aifc"), read_sound(dir + "/out/a.aifc"), 200,
                                 {}, &why))
            << code << ": " << why;
        EXPECT_EQ(fields(dir + "/out/a.aifc", "COMM", 8).substr(6), be16(8)) << code;
    }
}

/* u-law outputs are the input's bytes (0x7F, its negative zero, stays 0x7F), behind leading
   0xFF codes; the title tag and the WAVEX mask are carried. */
TEST(AlignKeeps, UlawBytesAndTags) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"u.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 400, {100}});
    patch(dir + "/u.wav", "data", 10, "\x7f\xff\x7f");
    {
        SF_INFO info = {};
        info.samplerate = 48000, info.channels = 2,
        info.format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
        SNDFILE *sf = sf_open((dir + "/tag.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        sf_set_string(sf, SF_STR_TITLE, "hall, row 7");
        std::vector<short> v(2 * 600, 3);
        v[2 * 300] = 20000;
        sf_writef_short(sf, v.data(), 600);
        sf_close(sf);
        patch(dir + "/tag.wav", "fmt ", 20, le32(0x600));
    }
    /* The same behind an ID3v2 tag, which libsndfile reads past. */
    spit(dir + "/tu.wav", id3v2(20) + slurp(dir + "/u.wav"));
    run_result r = run_align(dir, {"-o", "out", "u.wav", "tu.wav", "tag.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    const std::string in = slurp(dir + "/u.wav"), out = slurp(dir + "/out/u.wav");
    EXPECT_EQ(slurp(dir + "/out/tu.wav"), out);
    const long in_at = chunk_data(in, "data"), out_at = chunk_data(out, "data");
    EXPECT_EQ(out.substr((size_t)out_at, 200), std::string(200, '\xff'));
    EXPECT_EQ(out.substr((size_t)out_at + 200, 400), in.substr((size_t)in_at, 400));
    EXPECT_EQ(fields(dir + "/out/tag.wav", "fmt ", 40), fields(dir + "/tag.wav", "fmt ", 40));
    SF_INFO info = {};
    SNDFILE *sf = sf_open((dir + "/out/tag.wav").c_str(), SFM_READ, &info);
    ASSERT_TRUE(sf);
    const char *title = sf_get_string(sf, SF_STR_TITLE);
    EXPECT_STREQ(title ? title : "(none)", "hall, row 7");
    sf_close(sf);

    /* Without /proc (a chroot, the shim): the module is found by the path the program was
       started by, and the second reading that shows the raw bytes' decoding is made by
       positions of its own; the bytes are kept. */
    run_setup bare;
    bare.dir = dir;
    bare.env = shim_env("no-proc");
    r = run_with(bare, {"-o", "bare", "u.wav", "tu.wav", "tag.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(slurp(dir + "/bare/u.wav"), out);
    EXPECT_EQ(slurp(dir + "/bare/tu.wav"), out);
}

/* A long output in the input's coding is copied in chunks by several threads: it is still the
   input's data bytes behind the zeros, its header counts them, and its tags follow them; so
   when it is the file not shifted, whose first block goes before the rest. */
TEST(AlignKeeps, LongOutputsCopiedInChunks) {
    const int32_t long_frames = 3000000; /* 18 MB of 24-bit stereo */
    struct row {
        int32_t long_peak, short_peak;
    } rows[] = {{100, 5000}, {2000000, 10}};
    for (const row &c : rows) {
        std::string dir = fresh_dir();
        write_fixture(
            dir, {"long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, long_frames, {c.long_peak, 7}});
        write_fixture(dir,
                      {"short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 6000, {c.short_peak}});
        run_result r = run_align(dir, {"--json", "-o", "out", "long.wav", "short.wav"});
        ASSERT_EQ(r.status, 0) << describe(r);
        const int32_t shift = c.long_peak < c.short_peak ? c.short_peak - c.long_peak : 0;
        const std::string in = slurp(dir + "/long.wav"), out = slurp(dir + "/out/long.wav");
        const long in_at = chunk_data(in, "data"), out_at = chunk_data(out, "data");
        const size_t data = (size_t)long_frames * 6;
        ASSERT_GE(out.size(), (size_t)out_at + (size_t)shift * 6 + data) << c.long_peak;
        EXPECT_EQ(out.substr((size_t)out_at, (size_t)shift * 6),
                  std::string((size_t)shift * 6, '\0'));
        EXPECT_TRUE(
            out.compare((size_t)out_at + (size_t)shift * 6, data, in, (size_t)in_at, data) == 0)
            << c.long_peak;
        SF_INFO info = {};
        SNDFILE *sf = sf_open((dir + "/out/long.wav").c_str(), SFM_READ, &info);
        ASSERT_TRUE(sf);
        EXPECT_EQ(info.frames, (sf_count_t)long_frames + shift);
        sf_close(sf);
    }
}

/* libsndfile's ALAC encoder prints "compressed frame too big" on standard output at times
   (the test hook prints it where the encoder runs, for every output): with --json, standard
   output holds the report alone, and the chatter is one warning naming the file. */
TEST(AlignKeeps, LibraryChatterStaysOffTheReport) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"f.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 1, 400, {300}});
    run_setup setup;
    setup.dir = dir;
    setup.env = {"CRESTSYNC_TEST_CHATTER=1"};
    run_result r = run_with(setup, {"--json", "-o", "out", "f.caf"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out.rfind("{\"common_peak\": ", 0), 0u) << describe(r);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << describe(r);
    EXPECT_EQ(r.err, "align: warning: libsndfile printed, writing out/f.caf: compressed frame "
                     "too big: 1 vs. 0\n");
    /* The same when it prints while a header is first read (the shim makes libsndfile's open
       print). */
    setup.env = shim_env("open-chatter");
    r = run_with(setup, {"--json", "-f", "-o", "out", "f.caf"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out.rfind("{\"common_peak\": ", 0), 0u) << describe(r);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << describe(r);
    EXPECT_NE(r.err.find("align: warning: libsndfile printed, opening f.caf: chatter while "
                         "opening\n"),
              std::string::npos)
        << describe(r);
    EXPECT_EQ(r.err.find(":  "), std::string::npos) << "a warning after the first holds blanks\n"
                                                    << describe(r);
    /* Files written side by side on the pool's threads: one warning for each, naming it, in
       the files' order. */
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        write_fixture(dir, {name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 3000, {100}});
    setup.env = {"CRESTSYNC_TEST_CHATTER=1"};
    r = run_with(setup, {"--json", "-o", "oc", "a.wav", "b.wav", "c.wav"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << describe(r);
    EXPECT_EQ(r.err, "align: warning: libsndfile printed, writing oc/a.wav: compressed frame too "
                     "big: 1 vs. 0\n"
                     "align: warning: libsndfile printed, writing oc/b.wav: compressed frame too "
                     "big: 1 vs. 0\n"
                     "align: warning: libsndfile printed, writing oc/c.wav: compressed frame too "
                     "big: 1 vs. 0\n");
}

/* No output carries a PEAK chunk: libsndfile's RF64 writer adds one although asked not to,
   with a time stamp (equal runs would differ) and peaks it did not count; it becomes a JUNK
   chunk of its size. Float WAV and RF64 inputs, of 1 and 3 channels, shifted. */
TEST(AlignKeeps, NoPeakChunks) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 3000, {2000}});
    const fixture inputs[] = {
        {"f1.rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 1, 1000, {100}},
        {"d3.rf64", SF_FORMAT_RF64 | SF_FORMAT_DOUBLE, 3, 1000, {100, 5, 6}},
        {"f3.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 1000, {100, 5, 6}},
    };
    std::vector<std::string> args = {"-o", "out", "late.wav"};
    for (const fixture &f : inputs) {
        write_fixture(dir, f);
        args.push_back(f.name);
    }
    run_result r = run_align(dir, args);
    ASSERT_EQ(r.status, 0) << describe(r);
    for (const fixture &f : inputs) {
        const std::string out = slurp(dir + "/out/" + f.name);
        EXPECT_EQ(chunk_data(out, "PEAK"), -1) << f.name;
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/" + f.name), read_sound(dir + "/out/" + f.name),
                                 1900, {}, &why))
            << f.name << ": " << why;
    }
    const long junk = chunk_data(slurp(dir + "/out/d3.rf64"), "JUNK");
    EXPECT_GT(junk, 0);
}

/* AIFF files whose data are an odd number of bytes (one-byte samples: 8-bit PCM, u-law; 24-bit
   samples) end in a pad byte, which libsndfile's writer counts as one more sample (in COMM too
   for one-byte ones): inputs of their own counts are aligned, and the outputs say the frames
   written, their pad a pad: short ones, and long ones whose bytes the kernel moves past the
   first block. */
TEST(AlignKeeps, OddLengthsOfByteSamples) {
    for (int format : {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, SF_FORMAT_AIFF | SF_FORMAT_ULAW,
                       SF_FORMAT_AIFF | SF_FORMAT_PCM_24}) {
        const uint32_t width = (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24 ? 3 : 1;
        for (int channels : {1, 3}) {
            for (int32_t n : {1001, 40001}) {
                const std::string what = "format " + std::to_string(format) + ", " +
                                         std::to_string(channels) + " channels, " +
                                         std::to_string(n) + " frames";
                std::string dir = fresh_dir();
                write_fixture(
                    dir, {"odd.aiff", format, channels, n, std::vector<int32_t>(channels, 300)});
                write_fixture(dir, {"late.aiff", format, channels, n - 1,
                                    std::vector<int32_t>(channels, 600)});
                /* The counts of N frames, the last byte a pad. */
                patch(dir + "/odd.aiff", "COMM", 2, be32((uint32_t)n));
                std::string b = slurp(dir + "/odd.aiff");
                b.replace((size_t)chunk_data(b, "SSND") - 4, 4,
                          be32(8 + width * (uint32_t)(n * channels)));
                spit(dir + "/odd.aiff", b);
                sound_data in = read_sound(dir + "/odd.aiff");
                ASSERT_EQ(in.info.frames, n) << what;
                run_result r = run_align(dir, {"-o", "out", "odd.aiff", "late.aiff"});
                ASSERT_EQ(r.status, 0) << what << "\n" << describe(r);
                const std::string out = dir + "/out/odd.aiff";
                EXPECT_EQ(fields(out, "COMM", 6).substr(2), be32((uint32_t)n + 300)) << what;
                const std::string o = slurp(out);
                EXPECT_EQ(o.substr((size_t)chunk_data(o, "SSND") - 4, 4),
                          be32(8 + width * (uint32_t)((n + 300) * channels)))
                    << what;
                std::string why;
                EXPECT_TRUE(delayed_copy(in, read_sound(out), 300, {}, &why))
                    << what << ": " << why;
            }
        }
    }
}

/* W64 files with an extensible header (a mask, valid bits, B-format), which libsndfile writes
   plain: the output's fmt chunk is the input's, for a long file too (its samples move behind the
   wider header), with --mono the read channel's position, and with --float a WAVEX file with
   the input's mask. */
TEST(AlignKeeps, ExtensibleW64) {
    const std::string pcm("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    struct w64_case {
        const char *what;
        int32_t frames;
        uint32_t mask, valid;
        std::string tail;
        std::vector<std::string> flags;
        std::string expect; /* the output's fmt data from byte 20 on, when not the input's */
    } cases[] = {
        {"mask 0x33, 20 valid bits", 600, 0x33, 20, pcm, {}, ""},
        {"B-format, longer than a block of the move", 200000, 0, 24, B_FORMAT.substr(2), {}, ""},
        {"one channel of mask 0x33", 600, 0x33, 20, pcm, {"-m", "-c", "2"}, le32(0x2) + le16(1)},
        {"as floats", 600, 0x33, 24, pcm, {"--float"}, le32(0x33) + le16(3)},
    };
    for (const w64_case &c : cases) {
        std::string dir = fresh_dir();
        write_fixture(dir,
                      {"q.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 4, c.frames, {300, 100, 2, 3}});
        write_fixture(dir,
                      {"late.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 4, 900, {500, 300, 2, 3}});
        make_w64_extensible(dir + "/q.w64", c.mask, c.valid, c.tail);
        make_w64_extensible(dir + "/late.w64", c.mask, c.valid, c.tail);
        std::vector<std::string> args = c.flags;
        for (const char *a : {"-o", "out", "q.w64", "late.w64"})
            args.push_back(a);
        run_result r = run_align(dir, args);
        ASSERT_EQ(r.status, 0) << c.what << "\n" << describe(r);
        const std::string in = slurp(dir + "/q.w64");
        if (c.expect.empty()) {
            EXPECT_EQ(slurp(dir + "/out/q.w64").substr(40, 64), in.substr(40, 64)) << c.what;
        } else if (c.flags[0] == "--float") {
            EXPECT_EQ(fields(dir + "/out/q.wav", "fmt ", 26).substr(20), c.expect) << c.what;
            continue;
        } else {
            EXPECT_EQ(slurp(dir + "/out/q.w64").substr(64 + 20, 6), c.expect) << c.what;
        }
        std::vector<int> channels;
        if (!c.flags.empty())
            channels.push_back(1);
        std::string why;
        EXPECT_TRUE(delayed_copy(read_sound(dir + "/q.w64"), read_sound(dir + "/out/q.w64"), 200,
                                 channels, &why))
            << c.what << ": " << why;
    }
}

/* A FLAC file of BITS bits (the reference encoder's, which writes any depth): FRAMES mono frames
   of a ramp with a full-scale peak at PEAK. */
void write_flac_of(const std::string &path, int bits, int32_t frames, int32_t peak) {
    FLAC__StreamEncoder *e = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(e, 1);
    FLAC__stream_encoder_set_bits_per_sample(e, (uint32_t)bits);
    FLAC__stream_encoder_set_sample_rate(e, 48000);
    ASSERT_EQ(FLAC__stream_encoder_init_file(e, path.c_str(), nullptr, nullptr),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    std::vector<FLAC__int32> v((size_t)frames);
    const int32_t top = (1 << (bits - 1)) - 1;
    for (int32_t k = 0; k < frames; k++)
        v[(size_t)k] = k == peak ? top : (k % 32 - 16) * (top / 64);
    ASSERT_TRUE(FLAC__stream_encoder_process_interleaved(e, v.data(), (uint32_t)frames));
    FLAC__stream_encoder_finish(e);
    FLAC__stream_encoder_delete(e);
}

/* libsndfile reads (and writes) FLAC at 8, 16 and 24 bits only: a 12- or 20-bit FLAC input is
   refused as unreadable, with or without --float, and nothing is written. */
TEST(AlignKeeps, FlacDepthsLibsndfileCannotRead) {
    for (int bits : {12, 20}) {
        std::string dir = fresh_dir();
        write_flac_of(dir + "/odd.flac", bits, 500, 300);
        write_fixture(dir, {"early.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 500, {100}});
        std::map<std::string, std::string> before = snapshot(dir);
        for (const char *mode : {"-m", "--float"}) {
            run_result r = run_align(dir, {mode, "-o", "out", "odd.flac", "early.wav"});
            EXPECT_EQ(r.status, 2) << bits << "\n" << describe(r);
            EXPECT_EQ(r.err, "align: cannot read odd.flac: File contains data in an unimplemented "
                             "format.\n");
            EXPECT_EQ(snapshot(dir), before) << bits;
        }
    }
}

/* Rates are compared as their containers hold them (behind an ID3v2 tag too), and an output that
   could not hold its input's rate is refused: exit 2, nothing written. */
TEST(AlignKeeps, RatesAsStored) {
    std::string dir = fresh_dir();
    write_fixture(dir, {"fr.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/fr.aiff", "COMM", 8, AIFF_44055_944);
    spit(dir + "/tagged.aiff", id3v2(100) + slurp(dir + "/fr.aiff"));
    /* 0 Hz, which libsndfile reads as 1 Hz. */
    write_fixture(dir, {"zero.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/zero.aiff", "COMM", 8, std::string(10, '\0'));
    /* A CAF at 0 Hz, which libsndfile refuses as an incomplete header, and an AIFF whose rate
       is no number. */
    write_fixture(dir, {"zero.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/zero.caf", "desc", 0, std::string(8, '\0'));
    write_fixture(dir, {"nan.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/nan.aiff", "COMM", 8, std::string("\x7f\xff\xc0\0\0\0\0\0\0\0", 10));
    /* 2^-13000 Hz, which no double holds (the module would get 0 Hz), and a CAF at 0.5 Hz,
       which libsndfile refuses. */
    write_fixture(dir, {"tiny.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/tiny.aiff", "COMM", 8, std::string("\x0d\x37\x80\0\0\0\0\0\0\0", 10));
    write_fixture(dir, {"half.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/half.caf", "desc", 0, std::string("\x3f\xe0\0\0\0\0\0\0", 8));
    /* IRCAM's float and MAT4's double rate at 44100.5 Hz, which libsndfile reads as 44100. */
    write_fixture(
        dir,
        {"frac.sf", SF_FORMAT_IRCAM | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 1, 400, {100}, 44100});
    {
        std::string b = slurp(dir + "/frac.sf");
        b.replace(4, 4, "\x80\x44\x2c\x47");
        spit(dir + "/frac.sf", b);
    }
    /* The same with IRCAM's magic the other way round, which libsndfile reads too. */
    {
        std::string b = slurp(dir + "/frac.sf");
        b.replace(0, 4, std::string("\0\x03\xa3\x64", 4));
        spit(dir + "/rev.sf", b);
    }
    write_fixture(
        dir,
        {"frac.mat", SF_FORMAT_MAT4 | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 1, 400, {100}, 44100});
    {
        std::string b = slurp(dir + "/frac.mat");
        ASSERT_EQ(b.compare(20, 10, "samplerate"), 0);
        b.replace(31, 8, std::string("\0\0\0\0\x90\x88\xe5\x40", 8));
        spit(dir + "/frac.mat", b);
    }
    /* 2^30 Hz, which libsndfile reads as 800000000 Hz. */
    write_fixture(dir, {"fast.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/fast.aiff", "COMM", 8, std::string("\x40\x1d\x80\0\0\0\0\0\0\0", 10));
    /* 44055.944 Hz as the 80-bit float nearest it, which no double holds. */
    write_fixture(dir, {"near.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {100}, 44056});
    patch(dir + "/near.aiff", "COMM", 8,
          std::string("\x40\x0e\xac\x17\xf1\xa9\xfb\xe7\x6c\x8b", 10));
    write_fixture(dir, {"whole.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 400, {300}, 44055});
    write_fixture(dir, {"big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 40, {30}, 16777217});
    struct rate_case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"fr.aiff", "whole.aiff"},
         2,
         "align: whole.aiff is at 44055 Hz but fr.aiff at 44055.944 Hz; only files of one rate can "
         "be aligned\n"},
        {{"tagged.aiff", "whole.aiff"},
         2,
         "align: whole.aiff is at 44055 Hz but tagged.aiff at 44055.944 Hz; only files of one "
         "rate can be aligned\n"},
        /* Rates that differ past a double's digits are told apart. */
        {{"fr.aiff", "near.aiff"},
         2,
         "align: near.aiff is at 44055.944 Hz but fr.aiff at 44055.944000000003143 Hz; only files "
         "of one rate can be aligned\n"},
        {{"--float", "fr.aiff"},
         2,
         "align: cannot write fr.aiff as a 32-bit float WAV: its rate, 44055.944 Hz, is no whole "
         "number, which a WAV file cannot hold\n"},
        {{"--float", "fast.aiff"},
         2,
         "align: cannot write fast.aiff as a 32-bit float WAV: its rate, 1073741824 Hz, is not "
         "the 800000000 Hz libsndfile reads, which a WAV file would get\n"},
        {{"zero.aiff"}, 2, "align: cannot read zero.aiff: its header gives a rate of 0 Hz\n"},
        {{"zero.caf"}, 2, "align: cannot read zero.caf: its header gives a rate of 0 Hz\n"},
        {{"frac.sf"},
         2,
         "align: cannot read frac.sf: its header gives a rate of 44100.5 Hz, which libsndfile "
         "reads as 44100 Hz\n"},
        {{"rev.sf"},
         2,
         "align: cannot read rev.sf: its header gives a rate of 44100.5 Hz, which libsndfile "
         "reads as 44100 Hz\n"},
        {{"frac.mat"},
         2,
         "align: cannot read frac.mat: its header gives a rate of 44100.5 Hz, which libsndfile "
         "reads as 44100 Hz\n"},
        {{"nan.aiff"}, 2, "align: cannot read nan.aiff: its header gives a rate of nan Hz\n"},
        {{"tiny.aiff"},
         2,
         "align: cannot read tiny.aiff: its header gives a rate of 4.0743315621345153244e-3914 "
         "Hz\n"},
        {{"half.caf"}, 2, "align: cannot read half.caf: its header gives a rate of 0.5 Hz\n"},
        {{"big.wav"}, 0, ""},
    };
    for (const rate_case &c : cases) {
        std::map<std::string, std::string> before = snapshot(dir);
        run_result r = run_align(dir, c.args);
        EXPECT_EQ(r.status, c.status) << names_of(c.args) << "\n" << describe(r);
        EXPECT_EQ(r.err, c.err) << names_of(c.args);
        if (c.status != 0) {
            EXPECT_EQ(snapshot(dir), before) << names_of(c.args);
        }
    }
    sound_data big = read_sound(dir + "/aligned/big.wav");
    EXPECT_EQ(big.info.samplerate, 16777217);
    /* The plot's time axis is at the rate as stored, not libsndfile's whole Hz. */
    run_result r = run_align(dir, {"-o", "p", "-p", "p.svg", "fr.aiff"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_NE(slurp(dir + "/p.svg").find("(400 frames at 44055.944 Hz)"), std::string::npos);
}

} // namespace
