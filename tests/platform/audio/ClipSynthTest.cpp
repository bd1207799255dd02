// Checks the synthesized game clips (audible, bounded, right length, repeatable) and the recipe reader's
// errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/audio/ClipSynth.h"

namespace kolibri::audio {
namespace {

// Each shipped clip is rendered by name from one synth, which reads the assets' clips.json on
// first use and is shared by the whole run, and its samples are then measured with Rms, Peak and
// Brightness. Most ClipSynthTest cases instead build a small recipe through OneLayer, which goes
// through the same ParseClipRecipes reader before it is rendered or inspected. The BadRecipe cases
// hand that reader one broken clip each and search the exception's message for an expected
// fragment.
const ClipSynth& GameClips() {
    static const ClipSynth synth =
        ClipSynth::FromFile(std::string(KOLIBRI_ASSETS_DIR) + "/sounds/clips.json");
    return synth;
}

// Root mean square as a share of full scale, so 1.0 would be a square wave at 32767. The divisor
// is at least 1, which makes an empty clip 0 instead of a division by zero.
double Rms(const Pcm& pcm) {
    double sum = 0.0;
    for (const auto s : pcm.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(pcm.samples.size(), 1))) / 32767.0;
}

int Peak(const Pcm& pcm) {
    int peak = 0;
    for (const auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Energy of the first difference over the energy of the signal: about (2 sin(pi f / rate))^2 for a tone of
// frequency f, so it rises steeply with brightness. 1.0 corresponds to a pure tone near a sixth of the rate.
double Brightness(const Pcm& pcm) {
    // Samples are interleaved, so the previous sample of the same channel lies one whole frame
    // back: in stereo, sample 5 is compared with sample 3. Stepping back by 1 would measure the
    // difference between left and right.
    const auto ch = static_cast<std::size_t>(pcm.channels);
    double signal = 0.0, diff = 0.0;
    for (std::size_t i = ch; i < pcm.samples.size(); ++i) {
        const double d = static_cast<double>(pcm.samples[i]) - pcm.samples[i - ch];
        diff += d * d;
        signal += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
    }
    // A silent clip, or one of a single frame, gives 0/0 here. That NaN compares false with
    // everything, so the EXPECT_LT on the result fails.
    return diff / signal;
}

class GameClipTest : public testing::TestWithParam<std::string> {};

TEST_P(GameClipTest, IsAudibleBoundedAndAsLongAsItsRecipe) {
    const ClipRecipe* recipe = GameClips().Find(GetParam());
    // Must be an ASSERT: the checks below read through the pointer.
    ASSERT_NE(recipe, nullptr) << "clips.json lacks " << GetParam();
    const Pcm pcm = GameClips().Synthesize(GetParam());

    EXPECT_EQ(pcm.sampleRate, recipe->sampleRate);
    EXPECT_EQ(pcm.channels, recipe->channels);
    // Frames are counted once for all channels and rounded to the nearest whole one: 0.5 s at
    // 44100 Hz is 22050 frames in mono and in stereo.
    EXPECT_EQ(pcm.FrameCount(), static_cast<std::size_t>(std::lround(recipe->duration * recipe->sampleRate)));
    // 0.02 of full scale is an RMS of about 655 in sample units.
    EXPECT_GT(Rms(pcm), 0.02);
    // The loudest sample has to land on the recipe's peak, give or take 2 steps: a peak of 0.5
    // asks for 16383.5, so 16382 to 16385 pass. The next check also keeps any recipe's peak below
    // roughly 0.977.
    EXPECT_NEAR(Peak(pcm), recipe->peak * 32767.0, 2.0);
    EXPECT_LT(Peak(pcm), 32000);
    EXPECT_LT(Brightness(pcm), 1.0) << "too much energy in the top octaves";
}

TEST_P(GameClipTest, StartsAndEndsAtSilenceSoItNeverClicks) {
    const Pcm pcm = GameClips().Synthesize(GetParam());
    for (int c = 0; c < pcm.channels; ++c) {
        // The first frame holds one sample per channel, the last one likewise: in stereo the index
        // below is size - 2 for the left channel and size - 1 for the right. The limit of 200 is
        // about 0.6% of full scale.
        EXPECT_LT(std::abs(pcm.samples[static_cast<std::size_t>(c)]), 200);
        EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - static_cast<std::size_t>(pcm.channels - c)]),
                  200);
    }
}

TEST_P(GameClipTest, RendersTheSameSamplesEveryTime) {
    // Two separate renders are compared, so noise drawn from anything but the recipe, or state
    // carried from one call to the next, would show.
    EXPECT_EQ(GameClips().Synthesize(GetParam()).samples, GameClips().Synthesize(GetParam()).samples);
}

INSTANTIATE_TEST_SUITE_P(Clips, GameClipTest,
                         testing::Values("ball hit", "bounce", "score", "lose", "match point", "crowd cheer",
                                         "crowd sad", "fireball", "click", "music 1", "music 2", "music 3"),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a parameter's name, so "ball hit"
                             // becomes "ball_hit".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Wraps one layer in a half-second clip with a fixed seed and returns the parsed recipe. Fields
// left out, such as the sample rate, are for the reader to fill in.
ClipRecipe OneLayer(const nlohmann::json& layer, int channels = 1) {
    const nlohmann::json root = {
        {"clips", {{"test", {{"channels", channels}, {"duration", 0.5}, {"seed", 9}, {"layers", {layer}}}}}}};
    return ParseClipRecipes(root, "test.json").front();
}

TEST(ClipSynthTest, ToneOscillatesAtItsFrequency) {
    const Pcm pcm =
        ClipSynth::Render(OneLayer({{"kind", "tone"}, {"freq", 1000}, {"envelope", {{"sustain", 1}}}}));
    int crossings = 0;
    // A crossing is a change of sign between neighbours, with 0 counted as positive. A tone
    // crosses twice per period, so 1000 Hz over 0.5 s gives 1000, with a slack of 4 for the ends
    // and the rounding.
    for (std::size_t i = 1; i < pcm.samples.size(); ++i)
        crossings += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
    EXPECT_NEAR(crossings, 2 * 1000 * 0.5, 4);
}

TEST(ClipSynthTest, PanFullyLeftLeavesTheRightChannelSilent) {
    const Pcm pcm = ClipSynth::Render(
        OneLayer({{"kind", "tone"}, {"freq", 440}, {"pan", -1}, {"envelope", {{"sustain", 1}}}}, 2));
    int right = 0, left = 0;
    for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        left = std::max(left, std::abs(static_cast<int>(pcm.samples[i])));
        right = std::max(right, std::abs(static_cast<int>(pcm.samples[i + 1])));
    }
    // Shows that the tone did sound, since a wholly silent clip would pass the check on the right
    // channel.
    EXPECT_GT(left, 10000);
    EXPECT_LE(right, 1);
}

TEST(ClipSynthTest, NoiseFollowsTheSeed) {
    ClipRecipe recipe = OneLayer({{"kind", "noise"}, {"envelope", {{"sustain", 1}}}});
    const Pcm first = ClipSynth::Render(recipe);
    recipe.seed += 1;
    EXPECT_NE(ClipSynth::Render(recipe).samples, first.samples);
}

TEST(ClipSynthTest, ATuneBecomesOneToneLayerPerNoteOnItsStepGrid) {
    const ClipRecipe recipe = OneLayer(
        {{"kind", "notes"}, {"step", 0.1}, {"legato", 0.5}, {"notes", "A4 . C4+E4:2 Bb3"}, {"gain", 0.3}});
    // By steps of 0.1 s: A4 takes step 0, the dot rests through step 1, the chord C4+E4 holds
    // steps 2 and 3, and Bb3 takes step 4. The rest makes no layer and the chord makes two, hence
    // four. Legato 0.5 halves the sounding time, so the two-step chord lasts 0.1 s.
    ASSERT_EQ(recipe.layers.size(), 4u);
    const float starts[] = {0.0f, 0.2f, 0.2f, 0.4f};
    const float freqs[] = {440.0f, 261.63f, 329.63f, 233.08f};
    const float durations[] = {0.05f, 0.1f, 0.1f, 0.05f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recipe.layers[i].kind, LayerKind::Tone);
        EXPECT_NEAR(recipe.layers[i].start, starts[i], 1e-5) << i;
        EXPECT_NEAR(recipe.layers[i].freq, freqs[i], 0.01) << i;
        EXPECT_NEAR(recipe.layers[i].duration, durations[i], 1e-5) << i;
        EXPECT_FLOAT_EQ(recipe.layers[i].gain, 0.3f);
    }
}

TEST(ClipSynthTest, UnknownClipNameThrows) {
    EXPECT_THROW(GameClips().Synthesize("no such clip"), std::out_of_range);
}

struct BadRecipe {
    const char* label;
    nlohmann::json clip;
    const char* expected;  // part of the message
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecipe. Failures then print the label.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.label;
}

class BadRecipeTest : public testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRejectedWithAMessageThatNamesThePlace) {
    const nlohmann::json root = {{"clips", {{"pop", GetParam().clip}}}};
    try {
        // Only a runtime_error is caught, so another exception type escapes and fails the test as
        // well.
        ParseClipRecipes(root, "clips.json");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

const nlohmann::json TONE = {{"kind", "tone"}, {"freq", 440}};

// The limits follow from the clip around the broken field. Three steps of 0.1 s reach 0.3 s in a
// clip of 0.2 s, and 30000 Hz is over 22050, half the rate of 44100 that a clip gets when it names
// none.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipeTest,
    testing::Values(
        BadRecipe{"unknown_kind",
                  {{"duration", 0.1}, {"layers", {{{"kind", "saw"}}}}},
                  "clips.json: clip 'pop', layers[0].kind: 'saw' is not"},
        BadRecipe{"not_a_note",
                  {{"duration", 1.0}, {"layers", {{{"kind", "notes"}, {"step", 0.1}, {"notes", "C4 H4"}}}}},
                  "'H4' is not a note"},
        BadRecipe{
            "tune_too_long",
            {{"duration", 0.2}, {"layers", {{{"kind", "notes"}, {"step", 0.1}, {"notes", "C4 D4 E4"}}}}},
            "runs past the clip's end"},
        BadRecipe{"odd_rate", {{"duration", 0.1}, {"sampleRate", 22050}, {"layers", {TONE}}}, "sampleRate"},
        BadRecipe{"three_channels",
                  {{"duration", 0.1}, {"channels", 3}, {"layers", {TONE}}},
                  "channels: 3 is outside 1 to 2"},
        BadRecipe{"no_duration", {{"layers", {TONE}}}, "clip 'pop', duration: missing"},
        BadRecipe{"no_layers",
                  {{"duration", 0.1}, {"layers", nlohmann::json::array()}},
                  "layers: expected a non-empty list"},
        BadRecipe{"tone_without_freq",
                  {{"duration", 0.1}, {"layers", {{{"kind", "tone"}}}}},
                  "layers[0].freq: missing"},
        BadRecipe{"typo_field",
                  {{"duration", 0.1}, {"layers", {{{"kind", "tone"}, {"freq", 440}, {"freqend", 9}}}}},
                  "layers[0].freqend: unknown field"},
        BadRecipe{"freq_above_nyquist",
                  {{"duration", 0.1}, {"layers", {{{"kind", "tone"}, {"freq", 30000}}}}},
                  "layers[0].freq: 30000 is outside 20 to 22050"},
        BadRecipe{"layer_after_end",
                  {{"duration", 0.1}, {"layers", {{{"kind", "tone"}, {"freq", 440}, {"start", 1}}}}},
                  "layers[0].start: 1 is outside"},
        BadRecipe{"bad_filter",
                  {{"duration", 0.1},
                   {"layers", {{{"kind", "noise"}, {"filter", {{"type", "comb"}, {"cutoff", 1}}}}}}},
                  "layers[0].filter.type: 'comb'"},
        BadRecipe{"sustain_above_one",
                  {{"duration", 0.1},
                   {"layers", {{{"kind", "tone"}, {"freq", 440}, {"envelope", {{"sustain", 2}}}}}}},
                  "layers[0].envelope.sustain: 2 is outside 0 to 1"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kolibri::audio
