// Particle presets: the game's four load and behave as their names promise; bad presets are refused clearly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/anim/ParticleSettings.h"
#include "platform/anim/ParticleSystem.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;

// Loads the presets on the first call and keeps them for later ones. As this happens inside a test
// and not at program start, an error while loading is reported as that test's failure.
const std::map<std::string, ParticleSettings, std::less<>>& Presets() {
    static const auto presets = LoadParticlePresets(std::string(KOLIBRI_ASSETS_DIR) + "/particles");
    return presets;
}

// Plays a preset at the origin for a while and returns what would be drawn.
std::vector<render::Billboard> After(const char* name, float seconds) {
    // The fixed seed keeps runs repeatable, so two calls with different durations can be compared.
    ParticleSystem system(Presets().at(name), 42);
    system.Play();
    // Advances in steps of a sixtieth of a second, with the emitter held at the origin so that
    // movement comes from the particles alone. The time reached is the first step at or past the
    // one asked for.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) system.Update(1.0f / 60.0f, glm::vec3(0.0f));
    std::vector<render::Billboard> out;
    system.AppendBillboards(out);
    return out;
}

TEST(ParticleSettingsTest, TheGamesPresetsAllLoad) {
    for (const char* name : {"confetti", "fire trail", "sparks", "dust"})
        EXPECT_EQ(Presets().count(name), 1u) << name;
}

TEST(ParticleSettingsTest, ConfettiIsAColourfulBurstThatFallsSlowly) {
    const auto early = After("confetti", 0.1f);
    ASSERT_GT(early.size(), 100u);
    // Counts distinct colours by searching those already seen; two count as the same only if the
    // four channels are exactly equal.
    std::size_t distinct = 0;
    std::vector<glm::vec4> seen;
    for (const auto& b : early)
        if (std::find(seen.begin(), seen.end(), b.color) == seen.end()) seen.push_back(b.color), ++distinct;
    EXPECT_GE(distinct, 5u);
    const auto late = After("confetti", 2.0f);
    // Without particles the sum below would stay 0 and fail with a misleading message, so the test
    // stops here instead.
    ASSERT_FALSE(late.empty());
    const auto later = After("confetti", 2.2f);
    float drop = 0.0f;
    // Goes up to the shorter list's size, so the index is valid in both. A height of 3.0 that
    // becomes 2.8 adds 0.2, so a positive sum means the confetti came down on the whole.
    for (std::size_t i = 0; i < std::min(late.size(), later.size()); ++i)
        drop += late[i].position.y - later[i].position.y;
    EXPECT_GT(drop, 0.0f) << "confetti should be coming down after two seconds";
    EXPECT_FALSE(Presets().at("confetti").loop);
}

TEST(ParticleSettingsTest, FireTrailRisesAndShrinks) {
    const ParticleSettings& fire = Presets().at("fire trail");
    EXPECT_TRUE(fire.loop);
    // Gravity that points up is what makes the flames rise.
    EXPECT_GT(fire.gravity.y, 0.0f);
    // Compares with a fifth of the way through life and not with birth, which leaves a preset free
    // to grow at first.
    EXPECT_LT(fire.sizeOverLife.At(1.0f, 1.0f), fire.sizeOverLife.At(0.2f, 1.0f));
    const glm::vec4 young = fire.colorOverLife.At(0.0f, glm::vec4(1.0f));
    EXPECT_GT(young.r, 0.9f);
    EXPECT_GT(young.g, 0.6f);  // yellow-orange, not red, when fresh
    EXPECT_LT(young.b, young.g);
}

TEST(ParticleSettingsTest, SparksAreShortAndFast) {
    const ParticleSettings& sparks = Presets().at("sparks");
    // Lifetime and speed are ranges of minimum and maximum, so this bounds the longest life and
    // the next line the slowest spark. With lives of at most 0.5 s, sparks thrown out at the start
    // are gone by 0.6 s.
    EXPECT_LE(sparks.lifetime.y, 0.5f);
    EXPECT_GE(sparks.speed.x, 3.0f);
    EXPECT_TRUE(After("sparks", 0.6f).empty()) << "gone well within a second";
}

TEST(ParticleSettingsTest, DustPuffsGrowAndFadeWhileRunning) {
    const ParticleSettings& dust = Presets().at("dust");
    EXPECT_TRUE(dust.loop);
    EXPECT_GT(dust.sizeOverLife.At(1.0f, 1.0f), dust.sizeOverLife.At(0.0f, 1.0f));
    EXPECT_NEAR(dust.colorOverLife.At(1.0f, glm::vec4(1.0f)).a, 0.0f, 1e-6f);
    // Dust loops, so there must still be something to draw after a second of running.
    EXPECT_FALSE(After("dust", 1.0f).empty());
}

struct BadPreset {
    const char* label;
    json patch;            // merged into a valid preset
    const char* expected;  // part of the message
};
void PrintTo(const BadPreset& c, std::ostream* os) {
    *os << c.label;
}

class BadPresetTest : public testing::TestWithParam<BadPreset> {};

TEST_P(BadPresetTest, IsRefusedNamingTheField) {
    // Holds the fields that the cases rely on: the duration of 1 is the upper limit in the late
    // burst's message, 2 being outside 0 to 1.
    json preset = {{"name", "puff"}, {"duration", 1.0}, {"lifetime", {0.5, 1.0}}};
    // A merge patch removes a field whose value is null, which is how the noName case drops the
    // name. Lists are replaced whole and not joined with the old ones.
    preset.merge_patch(GetParam().patch);
    try {
        ParticleSettings::FromJson(preset, "puff.json");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

// In a path such as colorOverLife[0][1] the first index picks the key and the second its part,
// here the colour after the life value.
INSTANTIATE_TEST_SUITE_P(
    Presets, BadPresetTest,
    testing::Values(BadPreset{"noName", {{"name", nullptr}}, "puff.json: name: missing"},
                    BadPreset{"emptyPool", {{"capacity", 0}}, "capacity: 0 is outside 1 to 100000"},
                    BadPreset{"fractionalPool", {{"capacity", 2.5}}, "capacity: expected an integer"},
                    BadPreset{"lifetimeBackwards", {{"lifetime", {2.0, 1.0}}}, "lifetime: min above max"},
                    BadPreset{"lifetimeTriple", {{"lifetime", {1, 2, 3}}}, "lifetime: expected [min, max]"},
                    BadPreset{"zeroDirection", {{"direction", {0, 0, 0}}}, "direction: must not be zero"},
                    BadPreset{"wideCone", {{"coneAngle", 200}}, "coneAngle: 200 is outside 0 to 180"},
                    BadPreset{"burstAfterEnd",
                              {{"bursts", {{{"time", 2.0}, {"count", 3}}}}},
                              "puff.json: bursts[0].time: 2 is outside 0 to 1"},
                    BadPreset{"sizeCurveOutOfOrder",
                              {{"sizeOverLife", {{0.5, 1}, {0.2, 2}}}},
                              "sizeOverLife[1]: life must rise"},
                    BadPreset{"colourKeyShort",
                              {{"colorOverLife", {{0, {1, 1, 1}}}}},
                              "colorOverLife[0][1]: expected a list of 4 numbers"},
                    BadPreset{"paletteNegative",
                              {{"palette", {{1, -1, 0, 1}}}},
                              "palette[0]: a channel is outside 0 to 4"},
                    BadPreset{"typo", {{"gravty", {0, -1, 0}}}, "gravty: unknown field"}),
    [](const auto& info) { return std::string(info.param.label); });

// A missing folder has to throw; an empty set of presets would hide the mistake until a preset is
// looked up.
TEST(ParticleSettingsTest, APresetFolderThatIsMissingIsAnError) {
    EXPECT_THROW(LoadParticlePresets("/nonexistent/particles"), std::runtime_error);
}

}  // namespace
}  // namespace kolibri::anim
