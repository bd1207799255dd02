// Clip sets whose clips are chosen by a parameter: a bool picks one of two, an integer indexes a list, a
// float spreads over it; a looping choice is made again when its parameter changes; bad choices are refused;
// and clips that scale their object.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/ClipController.h"
#include "support/TempDir.h"

namespace kolibri::anim {
namespace {

using test::TempDir;

// Clips that each hold one distinct knee angle, so the pose shows which one plays.
std::string Clips(const std::vector<std::pair<std::string, bool>>& clips) {
    // Builds the text of a clip file from pairs of name and loop flag. Each clip lasts half a
    // second and has a single key for the left knee, at 10 degrees for the first clip, 20 for the
    // second and so on.
    std::string out = R"({"clips": {)";
    int angle = 10;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        out += (i ? ", " : "") + std::string("\"") + clips[i].first + "\": {\"length\": 0.5" +
               (clips[i].second ? ", \"loop\": true" : "") +
               ", \"joints\": {\"KneeL\": [{\"t\": 0, \"rot\": [" + std::to_string(angle) + ", 0, 0]}]}}";
        angle += 10;
    }
    return out + "}}";
}

// Triggers, bools and the default may name a choice as well as a clip, and the choice then picks
// the clip by its own parameter. Setting Moving leads to "running", and Right decides which way. A
// fade of 0 makes each switch take effect at once.
const std::string CONTROLLER = R"({
  "clips": "clips.json", "default": "standing", "fade": 0,
  "triggers": {"Hit": "hit", "Cheer": "cheering"},
  "bools": {"Moving": {"true": "running", "false": "standing"}},
  "choices": {
    "standing": {"by": "Type", "clips": ["idle a", "idle b", "idle c"]},
    "running": {"by": "Right", "clips": {"true": "run right", "false": "run left"}},
    "cheering": {"by": "CheeringType", "clips": ["clap", "wave", "jump"]}
  }
})";

// Both files are written before the controller is built, since loading reads the clips that the
// controller file names. The idles and runs loop, while the hit and the cheers play once, and the
// tests rely on that difference.
class Choices : public ::testing::Test {
  protected:
    Choices() {
        dir.Write("clips.json", Clips({{"idle a", true},
                                       {"idle b", true},
                                       {"idle c", true},
                                       {"run right", true},
                                       {"run left", true},
                                       {"hit", false},
                                       {"clap", false},
                                       {"wave", false},
                                       {"jump", false}}));
        dir.Write("controller.json", CONTROLLER);
        data = std::make_shared<const ClipControllerData>(
            ClipControllerData::FromFile(dir / "controller.json", dir.Path()));
        controller = std::make_unique<ClipController>(data);
    }
    // Gives an empty name when nothing is playing, so a comparison fails instead of following a
    // null pointer.
    std::string Playing() const { return controller->Current() ? controller->Current()->Name() : ""; }

    TempDir dir;
    std::shared_ptr<const ClipControllerData> data;
    std::unique_ptr<ClipController> controller;
};

TEST_F(Choices, ABoolPicksOneOfTwoAndALoopIsChosenAgainWhenItChanges) {
    controller->OnBool("Moving", true);
    EXPECT_EQ(Playing(), "run left") << "an unset bool reads false";
    controller->OnBool("Right", true);
    EXPECT_EQ(Playing(), "run right");
    controller->OnBool("Right", false);
    EXPECT_EQ(Playing(), "run left");
    controller->OnBool("Moving", false);
    EXPECT_EQ(Playing(), "idle a");
    controller->OnBool("Right", true);
    EXPECT_EQ(Playing(), "idle a") << "the idle does not depend on it";
}

TEST_F(Choices, AStrokeInProgressPlaysOutAndTheNewChoiceFollowsIt) {
    controller->OnBool("Moving", true);
    controller->OnTrigger("Hit");
    // Right changes during the hit, whose clip does not depend on it, so the hit must go on. The
    // update of 0.6 s carries past its half second, and the run that follows is chosen with the
    // new value.
    controller->OnBool("Right", true);
    EXPECT_EQ(Playing(), "hit");
    controller->Update(0.6f);
    EXPECT_EQ(Playing(), "run right");
}

// Values outside the list are held at its ends: 7 gives the last clip and -1 the first. No trigger
// is needed, because the looping idle is chosen again whenever Type changes.
TEST_F(Choices, AnIntegerIndexesTheListHeldAtItsEnds) {
    const std::pair<int, const char*> cases[] = {
        {0, "idle a"}, {1, "idle b"}, {2, "idle c"}, {7, "idle c"}, {-1, "idle a"}};
    for (const auto& [value, clip] : cases) {
        controller->OnInteger("Type", value);
        EXPECT_EQ(Playing(), clip) << value;
    }
}

TEST_F(Choices, AFloatFromZeroToOneSpreadsOverTheListWhenTheTriggerFires) {
    // The expected clips agree with multiplying by the last index, 2, and rounding: 0.2 gives 0.4
    // and so the first, 0.3 gives 0.6 and so the second. A value above one is held at the last
    // clip.
    const std::pair<float, const char*> cases[] = {{0.0f, "clap"}, {0.5f, "wave"}, {1.0f, "jump"},
                                                   {0.2f, "clap"}, {0.3f, "wave"}, {3.0f, "jump"}};
    for (const auto& [value, clip] : cases) {
        controller->OnFloat("CheeringType", value);
        EXPECT_EQ(Playing(), "idle a") << "a one-shot's choice waits for its trigger";
        controller->OnTrigger("Cheer");
        EXPECT_EQ(Playing(), clip) << value;
        // Lets the half-second cheer run out, so the next pass starts from the idle again.
        controller->Update(0.6f);
    }
}

// The last field is a fragment of the expected message, enough to show which entry of the file was
// refused.
struct BadChoice {
    const char* name;
    const char* controller;
    const char* expected;
};

class BadChoices : public ::testing::TestWithParam<BadChoice> {};

TEST_P(BadChoices, AreRefusedNamingTheFile) {
    TempDir dir;
    dir.Write("clips.json", Clips({{"idle", true}, {"run", true}}));
    const auto file = dir.Write("bad.json", GetParam().controller);
    try {
        // Only the exception matters. A file that loads without one reaches FAIL and ends the
        // test.
        ClipControllerData::FromFile(file, dir.Path());
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().expected), std::string::npos) << what;
    }
}

// A choice may not share its name with a clip, because a reference to that name could then mean
// either. A choice by a bool needs both of its sides, and a trigger has to lead to something that
// exists.
INSTANTIATE_TEST_SUITE_P(
    Files, BadChoices,
    ::testing::Values(
        BadChoice{"UnknownClip",
                  R"({"clips": "clips.json", "choices": {"x": {"by": "T", "clips": ["idle", "swim"]}}})",
                  "no such clip 'swim'"},
        BadChoice{"HidesAClip",
                  R"({"clips": "clips.json", "choices": {"run": {"by": "T", "clips": ["idle"]}}})",
                  "hides the clip"},
        BadChoice{"NoParameter", R"({"clips": "clips.json", "choices": {"x": {"clips": ["idle"]}}})",
                  "choices.x.by: missing"},
        BadChoice{"HalfABoolPair",
                  R"({"clips": "clips.json", "choices": {"x": {"by": "B", "clips": {"true": "run"}}}})",
                  "choices.x.clips.false: missing"},
        BadChoice{"TriggerToNothing", R"({"clips": "clips.json", "triggers": {"Go": "nowhere"}})", "Go"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScalingClips, SetTheirObjectsScaleAndFiguresKeepTheirOwn) {
    TempDir dir;
    // Both controllers share this clip file, but only the one that uses "blink" may be marked as
    // scaling its object. Scale keys elsewhere in the file do not count.
    dir.Write("clips.json", R"({"clips": {
        "blink": {"length": 1, "loop": true, "ease": "linear",
                  "scale": [{"t": 0, "scale": [1, 1, 1]}, {"t": 0.5, "scale": [1, 0.2, 1]}]},
        "idle": {"length": 1, "loop": true}}})");
    dir.Write("eyes.json", R"({"clips": "clips.json", "default": "blink"})");
    dir.Write("figure.json", R"({"clips": "clips.json", "default": "idle"})");
    const auto eyes = std::make_shared<const ClipControllerData>(
        ClipControllerData::FromFile(dir / "eyes.json", dir.Path()));
    const auto figure = std::make_shared<const ClipControllerData>(
        ClipControllerData::FromFile(dir / "figure.json", dir.Path()));
    EXPECT_TRUE(eyes->scalesObject);
    EXPECT_FALSE(figure->scalesObject) << "its own clips leave the object's scale alone";
    ClipController blinking(eyes);
    // Halfway between the keys at 0 and 0.5 s, linear easing gives 1 + (0.2 - 1) * 0.5 = 0.6 for
    // y, while x stays at 1 in both keys.
    blinking.Update(0.25f);
    Pose pose;
    blinking.Evaluate(pose);
    EXPECT_NEAR(pose.scale.y, 0.6f, 1e-5f);
    EXPECT_NEAR(pose.scale.x, 1.0f, 1e-5f);
    ClipController standing(figure);
    // Uses the same pose again, still holding the 0.6, so this also shows that evaluating a clip
    // without scale keys resets the scale rather than leaving the old one.
    standing.Evaluate(pose);
    EXPECT_EQ(pose.scale, glm::vec3(1.0f)) << "a clip without scale keys leaves the scale at one";
}

}  // namespace
}  // namespace kolibri::anim
