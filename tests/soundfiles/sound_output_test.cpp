// Which outputs fit their container: WAV, AIFF and AU sizes are 32-bit, so samples past 4 GiB
// are refused there (the header would wrap), and taken by the 64-bit containers.
#include "soundtool/sound_output.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundBlocks, OutputsFitTheirContainer) {
    const int64_t four_gib_of_16_bit_64ch = (0xFFFFFFFFll - 1000) / (64 * 2);
    struct fit_case {
        int format;
        int channels;
        int64_t frames;
        int fits;
    } cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 480000, 1},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 64, four_gib_of_16_bit_64ch, 0},
        {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 800000000, 0},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 1, 1100000000, 0},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 1, 1000000000, 1},
        {SF_FORMAT_W64 | SF_FORMAT_PCM_16, 64, four_gib_of_16_bit_64ch, 1},
        {SF_FORMAT_RF64 | SF_FORMAT_DOUBLE, 64, four_gib_of_16_bit_64ch, 1},
        {SF_FORMAT_CAF | SF_FORMAT_PCM_24, 8, 400000000, 1},
    };
    for (const fit_case &c : cases) {
        char why[256] = "";
        EXPECT_EQ(sound_output_fits(c.format, c.channels, c.frames, why, sizeof why), c.fits)
            << "format " << std::hex << c.format << std::dec << ", " << c.channels << " channels, "
            << c.frames << " frames: " << why;
    }
}

} // namespace
