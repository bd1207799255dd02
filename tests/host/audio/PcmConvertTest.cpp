// Rate, channel and pitch conversion of clips: lengths and channel layout come out as the device needs.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/host/audio/PcmConvert.h"

namespace kolibri::audio {
namespace {

// Fills a clip with a sine of peak 6000 that advances 0.01 radians per frame. The integer division
// i / channels turns a sample index into its frame index, so all channels of a frame get the same
// value: with two channels, samples 6 and 7 both belong to frame 3.
Pcm Ramp(int rate, int channels, std::size_t frames) {
    Pcm pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i)
        pcm.samples.push_back(
            static_cast<std::int16_t>(6000.0 * std::sin(0.01 * static_cast<double>(i / channels))));
    return pcm;
}

struct Conversion {
    const char* label;
    int rate, channels;
    float pitch;
    double lengthRatio;  // output frames / input frames
};
// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.label;
}

class PcmConvertTest : public testing::TestWithParam<Conversion> {};

TEST_P(PcmConvertTest, OutputLengthFollowsRateAndPitch) {
    const Pcm source = Ramp(44100, 1, 44100);
    const Conversion& c = GetParam();
    const Pcm out = ConvertPcm(source, c.rate, c.channels, c.pitch);
    EXPECT_EQ(out.sampleRate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.samples.size() % static_cast<std::size_t>(c.channels), 0u);
    // The tolerance of 0.0005 allows about 22 frames of the 44100 in the source.
    EXPECT_NEAR(static_cast<double>(out.FrameCount()) / static_cast<double>(source.FrameCount()),
                c.lengthRatio, 0.0005);
    // The last hundredth of the output covers about 441 source frames, or 4.41 radians. That is
    // more than half a sine period, so a peak near 6000 must lie in it unless the end was lost or
    // silenced.
    int tailLevel = 0;  // the resampler must not swallow the clip's end
    for (std::size_t i = out.samples.size() - out.samples.size() / 100; i < out.samples.size(); ++i)
        tailLevel = std::max(tailLevel, std::abs(static_cast<int>(out.samples[i])));
    EXPECT_GT(tailLevel, 3000);
}

// The expected ratio is the new rate over 44100, divided by the pitch: 48 kHz at pitch 1.25 gives
// 1.0884 / 1.25, about 0.871.
INSTANTIATE_TEST_SUITE_P(Formats, PcmConvertTest,
                         testing::Values(Conversion{"same", 44100, 1, 1.0f, 1.0},
                                         Conversion{"to48k", 48000, 1, 1.0f, 48000.0 / 44100.0},
                                         Conversion{"octaveUp", 44100, 1, 2.0f, 0.5},
                                         Conversion{"octaveDown", 44100, 1, 0.5f, 2.0},
                                         Conversion{"stereo48kHigher", 48000, 2, 1.25f,
                                                    48000.0 / 44100.0 / 1.25}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PcmConvertTest, MonoToStereoPutsTheSameSignalInBothChannels) {
    const Pcm out = ConvertPcm(Ramp(48000, 1, 4800), 48000, 2);
    ASSERT_EQ(out.FrameCount(), 4800u);
    int maxDiff = 0, maxLevel = 0;
    // Samples are interleaved, so each step of two compares the left and right sample of one
    // frame.
    for (std::size_t i = 0; i < out.samples.size(); i += 2) {
        maxDiff = std::max(maxDiff, std::abs(out.samples[i] - out.samples[i + 1]));
        maxLevel = std::max(maxLevel, std::abs(static_cast<int>(out.samples[i])));
    }
    EXPECT_LE(maxDiff, 1);
    // Two silent channels would also match, so the signal itself must be there.
    EXPECT_GT(maxLevel, 3000);
}

// A rate of zero and nine channels must each be reported as an exception, not as an empty clip.
TEST(PcmConvertTest, RejectsImpossibleFormats) {
    EXPECT_THROW(ConvertPcm(Ramp(44100, 1, 100), 0, 1), std::runtime_error);
    EXPECT_THROW(ConvertPcm(Ramp(44100, 1, 100), 44100, 9), std::runtime_error);
}

}  // namespace
}  // namespace kolibri::audio
