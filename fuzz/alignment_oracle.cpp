// The alignment oracle: the job's list, peaks and shifts worked out again from the snapshot
// of the buffers taken before the job, and every target compared with what it must hold.
#include "fuzz/alignment_oracle.h"

#include "driver/words.h"
#include "standin/standin.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {
// A longer list is judged on its first 128 entries alone.
const int32_t MAX_ENTRIES = 128;

const buffer_snapshot *find(const std::vector<buffer_snapshot> &all, const std::string &name) {
    for (const buffer_snapshot &b : all)
        if (b.name == name)
            return &b;
    return nullptr;
}

/* Sample FRAME of CHANNEL as the read gives it: floats as stored, integers scaled by 2^-31
 * after moving the sign bit to bit 31 (the product is exact, the float rounding the one). */
float sample_of(const buffer_snapshot &b, int32_t frame, int32_t channel) {
    size_t element = (size_t)frame * (size_t)b.channels + (size_t)channel;
    const unsigned char *p = b.samples.data();
    // A buffer of kind STANDIN_BUFFER is read as floats whatever its format field says.
    int32_t format = b.kind == STANDIN_BUFFER ? 0 : b.format;
    if (format == 0) {
        float f;
        memcpy(&f, p + 4 * element, 4);
        return f;
    }
    int32_t raw;
    if (format == 2) {
        int16_t v;
        memcpy(&v, p + 2 * element, 2);
        // The shift is done unsigned because shifting a negative signed value is not portable.
        // 0x4000 becomes 0x40000000, which scales to 0.5.
        raw = (int32_t)((uint32_t)(int32_t)v << 16);
    } else if (format == 3) {
        const unsigned char *e = p + 3 * element;
        // Three bytes, lowest first, fill bits 8 to 31, so the top byte carries the sign: 00 00 40
        // also gives 0.5.
        raw = (int32_t)((uint32_t)e[0] << 8 | (uint32_t)e[1] << 16 | (uint32_t)e[2] << 24);
    } else {
        memcpy(&raw, p + 4 * element, 4);
    }
    return (float)((double)raw * (1.0 / 2147483648.0));
}

/* A source word as the job finds it: a number gives the empty symbol, as the host's
 * atom_getsym does for an atom that holds none. */
std::string source_name(const std::string &word) {
    int32_t integer;
    double decimal;
    return word_integer(word.c_str(), &integer) || word_decimal(word.c_str(), &decimal) ? "" : word;
}

double rate_of(const buffer_snapshot &b) {
    double rate;
    memcpy(&rate, &b.rate_bits, sizeof rate);
    return rate;
}

bool same_sample(float have, float want) {
    // Comparing bytes makes 0.0 and -0.0 differ, while two NaNs match whatever their bits.
    return (isnan(have) && isnan(want)) || memcmp(&have, &want, sizeof have) == 0;
}

std::string differs(const std::string &target, const char *what, long index, double have,
                    double want) {
    char text[256];
    // Nine significant digits tell any two distinct floats apart.
    snprintf(text, sizeof text, "%s: %s at %ld is %.9g, must be %.9g", target.c_str(), what, index,
             have, want);
    return text;
}
} // namespace

// Works in two passes, since no shift is known until the latest peak of the whole list is: the
// first reads every source from the snapshot, the second compares the live targets.
std::string check_aligned(const std::vector<std::string> &message, const job_settings &settings,
                          const std::vector<buffer_snapshot> &before) {
    const bool is_align = message[0] == "align";
    const int32_t atoms = (int32_t)message.size() - 1;
    // Without "align" the first half of the atoms are targets and the second half sources. An odd
    // last atom is ignored: 5 atoms make 2 pairs, with sources at atoms 3 and 4.
    const int32_t pairs = is_align ? atoms : atoms / 2;
    const int32_t count = pairs < MAX_ENTRIES ? pairs : MAX_ENTRIES;
    std::vector<std::string> targets, sources;
    std::vector<std::vector<float>> data;
    std::vector<int32_t> peaks;
    int32_t max_peak = 0;
    double common_rate = 0.0;
    for (int32_t i = 0; i < count; i++) {
        targets.push_back(message[1 + i]);
        sources.push_back(is_align ? message[1 + i] : source_name(message[1 + pairs + i]));
        const buffer_snapshot *s = find(before, sources.back());
        if (!s)
            return "source " + sources.back() + " was not among the buffers";
        std::vector<float> channel;
        double largest = 0.0;
        int32_t peak = 0;
        for (int32_t k = 0; k < s->frames; k++) {
            channel.push_back(sample_of(*s, k, settings.readchan - 1));
            // The strict comparison keeps the earliest of equal peaks. A NaN never compares
            // greater, so a silent, empty or all-NaN channel has its peak at 0.
            if (fabs((double)channel.back()) > largest) {
                largest = fabs((double)channel.back());
                peak = k;
            }
        }
        data.push_back(channel);
        peaks.push_back(peak);
        if (peak > max_peak)
            max_peak = peak;
        const double rate = rate_of(*s);
        // The first nonzero rate in list order wins; later sources do not change it.
        if (common_rate == 0.0 && rate != 0.0)
            common_rate = rate;
    }
    for (int32_t i = 0; i < count; i++) {
        bool last = true; /* a later entry writing the same target decides its content */
        for (int32_t j = i + 1; j < count; j++)
            last = last && targets[j] != targets[i];
        if (!last)
            continue;
        const buffer_snapshot *t = find(before, targets[i]);
        host_object *obj = standin_bound(targets[i].c_str());
        const int32_t frames = standin_frames(obj), channels = standin_channels(obj);
        const float *samples = (const float *)standin_samples(obj);
        // Peaks at 10 and 4 give shifts of 0 and 6, so both land on frame 10.
        const int32_t shift = max_peak - peaks[i];
        const int32_t written = (int32_t)data[i].size() + shift;
        // Ruling out zero channels here also protects the remainder taken below.
        if (frames < written || channels <= 0)
            return differs(targets[i], "frames", 0, frames, written);
        if (!settings.resize && t && frames != t->frames)
            return differs(targets[i], "frames with resize off", 0, frames, t->frames);
        // A channel number past the last wraps round: writechan 3 on a stereo target is index 0.
        const int32_t channel = (settings.writechan - 1) % channels;
        // With shift 2 and a source of 3 frames, frames 0 and 1 must be zero and 2 to 4 hold the
        // source. From frame 5 on, zeros are required with resize off, and nothing is checked with
        // it on.
        for (int32_t k = 0; k < frames; k++) {
            if (settings.resize && k >= written)
                break;
            const float want = k < shift ? 0.0f : k < written ? data[i][k - shift] : 0.0f;
            const float have = samples[(size_t)k * channels + channel];
            if (!same_sample(have, want))
                return differs(targets[i], "sample", k, have, want);
        }
        const double rate = standin_rate(obj);
        // The common rate is compared after rounding to float. If no source has a rate, the target
        // must keep its earlier one; a target absent from the snapshot is then compared with
        // itself and passes.
        const double want_rate =
            common_rate != 0.0 ? (double)(float)common_rate : (t ? rate_of(*t) : rate);
        if (!(rate == want_rate || (isnan(rate) && isnan(want_rate))))
            return differs(targets[i], "rate", 0, rate, want_rate);
    }
    return "";
}
