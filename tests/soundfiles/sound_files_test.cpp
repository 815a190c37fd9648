// Sound files through the driver's loaders: every sample format arrives exactly (files with
// known sample values are written through libsndfile here), a buffer~ survives a round trip
// through save, and failures leave what was bound to the name untouched.
#include "driver/sound_files.h"
#include "standin/standin.h"

#include <gtest/gtest.h>
#include <math.h>
#include <sndfile.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const int32_t FRAME_COUNTS[] = {0, 1, 3, 4, 5, 257};
const int32_t CHANNEL_COUNTS[] = {1, 2, 3};

std::string temp_path(const char *name) {
    return std::string("soundfiles-") + name;
}

/* Sample values of a BITS-wide integer format: the extremes and small values first, then a
   fixed pseudo-random walk over the whole range. */
std::vector<int32_t> integer_samples(int bits, size_t count) {
    const int64_t lo = -((int64_t)1 << (bits - 1)), hi = ((int64_t)1 << (bits - 1)) - 1;
    const int64_t fixed[] = {lo, hi, 1, -1, 0, lo + 1, hi - 1, 1 << 24 | 1, hi - 63, hi - 64};
    std::vector<int32_t> v;
    uint32_t state = 12345u + (uint32_t)bits;
    for (size_t k = 0; k < count; k++) {
        state = state * 1664525u + 1013904223u;
        int64_t x = k < 10 ? fixed[k] : lo + (int64_t)(state % (uint64_t)(hi - lo + 1));
        v.push_back((int32_t)(x < lo ? lo : x > hi ? hi : x));
    }
    return v;
}

std::vector<float> float_samples(size_t count) {
    const float fixed[] = {0.5f, -1.0f, -0.0f, 1e-40f, 3.5f, -INFINITY, INFINITY, 1.0f};
    std::vector<float> v;
    uint32_t state = 777u;
    for (size_t k = 0; k < count; k++) {
        state = state * 1664525u + 1013904223u;
        v.push_back(k < 8 ? fixed[k] : (float)((int32_t)state) * 0x1p-31f);
    }
    return v;
}

/* Writes interleaved integer samples (already at the format's own width) through libsndfile's
   left-justified int interface. */
void write_int_file(const std::string &path, int subformat, int bits, int32_t frames,
                    int32_t channels, int rate, const std::vector<int32_t> &values) {
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subformat;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf) << sf_strerror(NULL);
    std::vector<int> justified(values.size() + 1);
    for (size_t k = 0; k < values.size(); k++)
        justified[k] = (int)((uint32_t)values[k] << (32 - bits));
    ASSERT_EQ(sf_writef_int(sf, justified.data(), frames), frames);
    sf_close(sf);
}

void write_float_file(const std::string &path, int format, int32_t frames, int32_t channels,
                      int rate, const std::vector<float> &values) {
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *sf = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf) << sf_strerror(NULL);
    ASSERT_EQ(sf_writef_float(sf, values.data(), frames), frames);
    sf_close(sf);
}

/* The integer samples as the wavestore keeps them: little-endian, BITS / 8 bytes each. */
std::vector<uint8_t> packed(const std::vector<int32_t> &values, int bits) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values)
        for (int b = 0; b < bits / 8; b++)
            bytes.push_back((uint8_t)((uint32_t)v >> (8 * b)));
    return bytes;
}

/* Compares two byte arrays and names the first differing sample. */
void expect_same_bytes(const void *got, const void *want, size_t bytes, size_t element,
                       const std::string &what) {
    const uint8_t *g = (const uint8_t *)got, *w = (const uint8_t *)want;
    for (size_t i = 0; i < bytes; i++) {
        if (g[i] != w[i]) {
            ADD_FAILURE() << what << ": first difference in sample " << i / element << " (byte "
                          << i % element << "): got " << (int)g[i] << ", want " << (int)w[i];
            return;
        }
    }
}

class SoundFiles : public ::testing::Test {
  protected:
    void SetUp() override { standin_init(); }
};

struct int_case {
    const char *name;
    int subformat;
    int bits;
    int32_t store_format;
};

const int_case INT_CASES[] = {
    {"int16", SF_FORMAT_PCM_16, 16, 2},
    {"int24", SF_FORMAT_PCM_24, 24, 3},
    {"int32", SF_FORMAT_PCM_32, 32, 4},
};

/* Integer files arrive in a wavestore~ bit for bit in their own width, and in a buffer~ as
   sample * 2^-(bits-1) rounded once to a float. */
TEST_F(SoundFiles, IntegerFilesLoadExactly) {
    for (const int_case &c : INT_CASES) {
        for (int32_t frames : FRAME_COUNTS) {
            for (int32_t channels : CHANNEL_COUNTS) {
                std::string what = std::string(c.name) + " frames=" + std::to_string(frames) +
                                   " channels=" + std::to_string(channels);
                std::string path = temp_path("int.wav");
                std::vector<int32_t> values = integer_samples(c.bits, (size_t)frames * channels);
                write_int_file(path, c.subformat, c.bits, frames, channels, 44100, values);
                char err[256] = "";
                ASSERT_EQ(sound_files_load("s", path.c_str(), 1, err, sizeof err), 0)
                    << what << ": " << err;
                host_object *store = standin_bound("s");
                ASSERT_EQ(standin_kind(store), STANDIN_WAVESTORE) << what;
                EXPECT_EQ(standin_format(store), c.store_format) << what;
                EXPECT_EQ(standin_frames(store), frames) << what;
                EXPECT_EQ(standin_channels(store), channels) << what;
                EXPECT_EQ(standin_rate(store), 44100.0) << what;
                std::vector<uint8_t> want = packed(values, c.bits);
                expect_same_bytes(standin_samples(store), want.data(), want.size(),
                                  (size_t)c.bits / 8, what + " wavestore");

                ASSERT_EQ(sound_files_load("b", path.c_str(), 0, err, sizeof err), 0)
                    << what << ": " << err;
                host_object *buf = standin_bound("b");
                ASSERT_EQ(standin_kind(buf), STANDIN_BUFFER) << what;
                EXPECT_EQ(standin_frames(buf), frames) << what;
                EXPECT_EQ(standin_channels(buf), channels) << what;
                std::vector<float> floats;
                for (int32_t v : values)
                    floats.push_back((float)((double)v * pow(2.0, 1 - c.bits)));
                expect_same_bytes(standin_samples(buf), floats.data(), floats.size() * 4, 4,
                                  what + " buffer~");
            }
        }
    }
}

/* Float files keep every bit (signed zero, subnormals, infinities, values past 1); encodings
   without a wavestore format of their own arrive as float32. */
TEST_F(SoundFiles, FloatAndOtherEncodingsLoadAsFloat32) {
    struct float_case {
        const char *name;
        int format;
        float scale; /* the file holds values * scale exactly */
    } cases[] = {
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1.0f},
        {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1.0f},
        {"aiff-float", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 1.0f},
    };
    for (const float_case &c : cases) {
        for (int32_t frames : FRAME_COUNTS) {
            std::string what = std::string(c.name) + " frames=" + std::to_string(frames);
            std::string path = temp_path("float.snd");
            std::vector<float> values = float_samples((size_t)frames * 2);
            write_float_file(path, c.format, frames, 2, 96000, values);
            char err[256] = "";
            ASSERT_EQ(sound_files_load("s", path.c_str(), 1, err, sizeof err), 0)
                << what << ": " << err;
            host_object *store = standin_bound("s");
            EXPECT_EQ(standin_format(store), 0) << what;
            EXPECT_EQ(standin_frames(store), frames) << what;
            EXPECT_EQ(standin_rate(store), 96000.0) << what;
            expect_same_bytes(standin_samples(store), values.data(), values.size() * 4, 4, what);
        }
    }
    /* 8-bit PCM has no wavestore format: floats of sample / 128. */
    std::vector<int32_t> bytes = integer_samples(8, 6);
    std::string path = temp_path("u8.wav");
    write_int_file(path, SF_FORMAT_PCM_U8, 8, 3, 2, 8000, bytes);
    char err[256] = "";
    ASSERT_EQ(sound_files_load("s", path.c_str(), 1, err, sizeof err), 0) << err;
    host_object *store = standin_bound("s");
    EXPECT_EQ(standin_format(store), 0);
    std::vector<float> want;
    for (int32_t v : bytes)
        want.push_back((float)v / 128.0f);
    expect_same_bytes(standin_samples(store), want.data(), want.size() * 4, 4, "pcm u8");
}

/* What libsndfile reads of the file at PATH in the wavestore layout FORMAT (its own 16-, 24- or
   32-bit words, else floats), and as floats: the loaders read through `align`'s reader and
   must store exactly this. */
std::vector<uint8_t> libsndfile_reading(const std::string &path, int32_t format, SF_INFO *info) {
    SNDFILE *sf = sf_open(path.c_str(), SFM_READ, info);
    std::vector<uint8_t> bytes;
    if (!sf)
        return bytes;
    const size_t n = (size_t)info->frames * info->channels;
    std::vector<int> ints(n + 1);
    std::vector<float> floats(n + 1);
    if (format == 0) {
        sf_readf_float(sf, floats.data(), info->frames);
        bytes.resize(n * 4);
        memcpy(bytes.data(), floats.data(), n * 4);
    } else {
        sf_readf_int(sf, ints.data(), info->frames);
        for (size_t k = 0; k < n; k++)
            for (int b = 4 - format; b < 4; b++)
                bytes.push_back((uint8_t)((uint32_t)ints[k] >> (8 * b)));
    }
    sf_close(sf);
    return bytes;
}

/* Through `align`'s reader the loaders store what they stored through libsndfile: the
   wavestore~ format of PCM 16, 24 and 32 in any container (FLAC, big-endian AIFF too) and
   float32 for every other coding, with the same samples; a buffer~ gets libsndfile's floats. */
TEST_F(SoundFiles, EveryContainerStoresWhatLibsndfileReads) {
    struct container_case {
        const char *name;
        int format;
        int32_t store_format;
    } cases[] = {
        {"flac16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"flac24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 3},
        {"flac8.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 0},
        {"be16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
        {"be24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 3},
        {"be32.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_32, 4},
        {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 0},
        {"double.w64", SF_FORMAT_W64 | SF_FORMAT_DOUBLE, 0},
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 0},
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 0},
        {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 0},
        {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 0},
    };
    for (const container_case &c : cases) {
        const std::string path = temp_path(c.name);
        std::vector<float> values = float_samples(2 * 300);
        for (float &v : values) /* within full scale, which every coding takes */
            v = isfinite(v) && fabsf(v) < 1.0f ? v * 0.9f : 0.25f;
        write_float_file(path, c.format, 300, 2, 44100, values);
        SF_INFO info = {};
        const std::vector<uint8_t> want_store = libsndfile_reading(path, c.store_format, &info);
        const std::vector<uint8_t> want_floats = libsndfile_reading(path, 0, &info);
        ASSERT_FALSE(want_store.empty()) << c.name;
        char err[256] = "";
        ASSERT_EQ(sound_files_load("s", path.c_str(), 1, err, sizeof err), 0) << c.name << err;
        host_object *store = standin_bound("s");
        EXPECT_EQ(standin_format(store), c.store_format) << c.name;
        EXPECT_EQ(standin_frames(store), info.frames) << c.name;
        EXPECT_EQ(standin_channels(store), 2) << c.name;
        expect_same_bytes(standin_samples(store), want_store.data(), want_store.size(),
                          c.store_format ? (size_t)c.store_format : 4, std::string(c.name));
        ASSERT_EQ(sound_files_load("b", path.c_str(), 0, err, sizeof err), 0) << c.name << err;
        expect_same_bytes(standin_samples(standin_bound("b")), want_floats.data(),
                          want_floats.size(), 4, std::string(c.name) + " buffer~");
    }
}

/* A buffer~ saved and read back: 32-bit float WAV, the same rate, channels and bits. */
TEST_F(SoundFiles, SaveRoundTrip) {
    for (int32_t frames : FRAME_COUNTS) {
        for (int32_t channels : CHANNEL_COUNTS) {
            std::string what =
                "frames=" + std::to_string(frames) + " channels=" + std::to_string(channels);
            host_object *buf = standin_buffer_new("b", frames, channels, 22050.0f);
            std::vector<float> values = float_samples((size_t)frames * channels);
            if (!values.empty())
                memcpy(standin_samples(buf), values.data(), values.size() * 4);
            std::string path = temp_path("saved.wav");
            char err[256] = "";
            ASSERT_EQ(sound_files_save("b", path.c_str(), err, sizeof err), 0)
                << what << ": " << err;

            SF_INFO info = {};
            SNDFILE *sf = sf_open(path.c_str(), SFM_READ, &info);
            ASSERT_TRUE(sf) << what;
            EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << what;
            EXPECT_EQ(info.samplerate, 22050) << what;
            EXPECT_EQ(info.channels, channels) << what;
            EXPECT_EQ(info.frames, frames) << what;
            std::vector<float> back((size_t)frames * channels + 1);
            EXPECT_EQ(sf_readf_float(sf, back.data(), frames), frames) << what;
            sf_close(sf);
            expect_same_bytes(back.data(), values.data(), values.size() * 4, 4, what);

            ASSERT_EQ(sound_files_load("c", path.c_str(), 0, err, sizeof err), 0) << err;
            expect_same_bytes(standin_samples(standin_bound("c")), values.data(), values.size() * 4,
                              4, what + " reloaded");
        }
    }
}

/* A FLAC stream of unknown length (STREAMINFO's count of frames 0, as a stream written to a
   pipe has) loads every frame it holds; a WAV file whose header claims more data than it holds
   is refused. */
TEST_F(SoundFiles, LengthsAsTheFileHoldsThem) {
    const std::string flac = temp_path("unknown.flac"), wav = temp_path("cut.wav");
    SF_INFO info = {};
    info.samplerate = 48000, info.channels = 1, info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(flac.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf);
    std::vector<short> v(5000, 7);
    sf_writef_short(sf, v.data(), 5000);
    sf_close(sf);
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    sf = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf);
    sf_writef_short(sf, v.data(), 5000);
    sf_close(sf);
    ASSERT_EQ(truncate(wav.c_str(), 44 + 2 * 3000), 0);
    FILE *f = fopen(flac.c_str(), "r+b");
    ASSERT_TRUE(f);
    unsigned char field[8];
    ASSERT_EQ(fseek(f, 18, SEEK_SET), 0);
    ASSERT_EQ(fread(field, 1, 8, f), 8u);
    field[3] &= 0xF0; /* the low 36 bits are the count */
    field[4] = field[5] = field[6] = field[7] = 0;
    ASSERT_EQ(fseek(f, 18, SEEK_SET), 0);
    ASSERT_EQ(fwrite(field, 1, 8, f), 8u);
    fclose(f);
    char err[256] = "";
    for (int as_wavestore = 0; as_wavestore < 2; as_wavestore++) {
        ASSERT_EQ(sound_files_load("u", flac.c_str(), as_wavestore, err, sizeof err), 0) << err;
        EXPECT_EQ(standin_frames(standin_bound("u")), 5000);
        EXPECT_NE(sound_files_load("c", wav.c_str(), as_wavestore, err, sizeof err), 0);
        EXPECT_NE(strstr(err, "ends early"), nullptr) << err;
    }
    unlink(flac.c_str());
    unlink(wav.c_str());
}

/* Failures say what went wrong, name the file or buffer, and leave the bound object alone. */
TEST_F(SoundFiles, FailuresKeepWhatWasBound) {
    host_object *kept = standin_buffer_new("keep", 2, 1, 48000.0f);
    ((float *)standin_samples(kept))[1] = 0.75f;
    std::string garbage = temp_path("garbage.wav");
    FILE *f = fopen(garbage.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("RIFF this is no sound file", f);
    fclose(f);
    struct fail_case {
        const char *path;
        int as_wavestore;
    } cases[] = {{"soundfiles-missing.wav", 0},
                 {"soundfiles-missing.wav", 1},
                 {garbage.c_str(), 0},
                 {garbage.c_str(), 1},
                 {".", 1}};
    for (const fail_case &c : cases) {
        char err[256] = "";
        EXPECT_NE(sound_files_load("keep", c.path, c.as_wavestore, err, sizeof err), 0) << c.path;
        EXPECT_NE(strstr(err, c.path), nullptr) << err;
        ASSERT_EQ(standin_bound("keep"), kept) << c.path;
        EXPECT_EQ(((float *)standin_samples(kept))[1], 0.75f) << c.path;
    }

    char err[256] = "";
    EXPECT_NE(sound_files_save("nothing-bound", "soundfiles-x.wav", err, sizeof err), 0);
    EXPECT_NE(strstr(err, "nothing-bound"), nullptr) << err;
    standin_wavestore_new("store", 2, 4, 1, 48000.0);
    EXPECT_NE(sound_files_save("store", "soundfiles-x.wav", err, sizeof err), 0);
    EXPECT_NE(sound_files_save("keep", "no-such-dir/x.wav", err, sizeof err), 0);
    EXPECT_NE(strstr(err, "no-such-dir/x.wav"), nullptr) << err;
    const float bad_rates[] = {0.0f, -48000.0f, 44100.5f, NAN, INFINITY};
    for (float rate : bad_rates) {
        standin_buffer_new("odd", 4, 1, rate);
        EXPECT_NE(sound_files_save("odd", "soundfiles-x.wav", err, sizeof err), 0) << rate;
        EXPECT_NE(strstr(err, "rate"), nullptr) << err;
    }
}

} // namespace
