// Reading a figure's clip controller: a valid file maps triggers and bools to clips that then play on the
// figure; a bad file, one with a field nobody reads included, is refused with an error naming the file and
// the field.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/anim/ClipController.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;
using test::CaseName;
using test::PrintTo;

// Each clip holds the right knee at its own angle, so a pose shows which clip plays.
json KneeClip(double degrees, bool loop, double length = 1.0) {
    // A JSON list of pairs that start with text becomes an object, so the innermost braces make
    // one key and the pair around it makes the joint's list of keys. With a single key at time 0
    // the angle does not change over the clip.
    return {
        {"length", length}, {"loop", loop}, {"joints", {{"KneeR", {{{"t", 0}, {"rot", {degrees, 0, 0}}}}}}}};
}

// The three angles 0, 40 and 90 lie far apart, so one knee reading tells the clips apart within
// the 0.01 tolerance. Only swing is a one-shot, and it lasts 0.5 s.
const json CLIPS = {
    {"clips",
     {{"idle", KneeClip(0, true)}, {"run", KneeClip(40, true)}, {"swing", KneeClip(90, false, 0.5)}}}};

// The fade of 0 matters to the tests that play this controller: with a longer one, a reading
// shortly after a switch would be a blend of two angles. The bad cases change one field of this
// same controller.
json ValidController() {
    return {{"clips", "animations/test.json"},
            {"default", "idle"},
            {"fade", 0},
            {"triggers", {{"Hit", "swing"}}},
            {"bools", {{"Moving", {{"true", "run"}, {"false", "idle"}}}}}};
}

class ClipControllerFile : public ::testing::Test {
  protected:
    // The controller names its clip file relative to the assets folder, so that file has to be
    // there before Read is called.
    ClipControllerFile() { assets.Write("animations/test.json", CLIPS.dump()); }

    // Goes through a real file, so that errors carry its path. The member is set before FromFile
    // runs, because a throw there would otherwise leave the test without the path to look for.
    ClipControllerData Read(const json& controller) {
        file = assets.Write("animations/controllers/test.json", controller.dump());
        return ClipControllerData::FromFile(file, assets.Path());
    }

    test::TempDir assets;
    std::filesystem::path file;
};

// The angle of a quaternion has no sign or axis, which is enough here because the clips bend the
// knee about x by 0 to 90 degrees.
float Knee(const ClipController& controller) {
    Pose pose;
    controller.Evaluate(pose);
    return glm::degrees(glm::angle(pose[Joint::KneeR]));
}

TEST_F(ClipControllerFile, AValidControllerPlaysItsDefaultItsBoolClipsAndItsTriggeredStrokes) {
    ClipController controller(std::make_shared<const ClipControllerData>(Read(ValidController())));
    EXPECT_NEAR(Knee(controller), 0.0f, 0.01f) << "the default clip plays first";
    controller.OnBool("Moving", true);
    controller.Update(0.1f);
    EXPECT_NEAR(Knee(controller), 40.0f, 0.01f);
    controller.OnTrigger("Hit");
    controller.Update(0.1f);
    EXPECT_NEAR(Knee(controller), 90.0f, 0.01f);
    controller.OnTrigger("Not mapped");
    controller.Update(0.1f);
    EXPECT_NEAR(Knee(controller), 90.0f, 0.01f) << "an unmapped trigger changes nothing";
    // Swing has run 0.1 + 0.1 = 0.2 s of its 0.5 s, and this step takes it to 0.7 s, past its end.
    // Moving is still true, so the expected angle is run's 40 and not the default's 0.
    controller.Update(0.5f);
    EXPECT_NEAR(Knee(controller), 40.0f, 0.01f) << "after the stroke the bool's clip plays again";
    controller.OnBool("Moving", false);
    controller.Update(0.1f);
    EXPECT_NEAR(Knee(controller), 0.0f, 0.01f);
}

TEST_F(ClipControllerFile, LeftOutFieldsTakeTheIdleDefaultAndNoMappings) {
    const ClipControllerData data = Read({{"clips", "animations/test.json"}});
    EXPECT_EQ(data.defaultClip, "idle");
    EXPECT_TRUE(data.triggers.empty());
    EXPECT_TRUE(data.bools.empty());
}

TEST(ClipControllerAssets, TheGamesOwnControllersLoad) {
    const std::filesystem::path root = KOLIBRI_ASSETS_DIR;
    // Counts the files, because with an empty folder the loop would check nothing and the test
    // would still pass.
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "animations" / "controllers")) {
        EXPECT_NO_THROW(ClipControllerData::FromFile(entry.path(), root)) << entry.path();
        ++read;
    }
    EXPECT_GT(read, 0);
}

struct BadController {
    const char* name;
    // The whole document to read, not a change to a valid one.
    json controller;
    const char* mentions;  // a part of the message besides the file name
};

class BadClipController : public ClipControllerFile, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadClipController, IsRefusedNamingTheFile) {
    try {
        Read(GetParam().controller);
        // Reached only if Read returned normally. An exception of a type other than runtime_error
        // passes the handler by and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

// Sets one top-level field as a whole, or adds it if the name is new, and leaves the rest valid,
// so that the error can only concern that field. Replacing bools, for example, drops both sides of
// the original Moving entry.
json With(const char* key, json value) {
    json controller = ValidController();
    controller[key] = std::move(value);
    return controller;
}

// The clips kick, walk and rest are not in CLIPS, which makes those references unknown. Nested
// fields are expected as a dotted path, such as bools.Moving.yes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadClipController,
    ::testing::Values(
        BadController{"NotAnObject", json::array({1, 2}), "expected an object"},
        BadController{"NoClipFile", json{{"default", "idle"}}, "clips"},
        BadController{"ClipFileNotText", With("clips", 3), "clips"},
        BadController{"TriggerOfAnUnknownClip", With("triggers", {{"Hit", "kick"}}), "Hit"},
        BadController{"TriggerNotText", With("triggers", {{"Hit", 2}}), "Hit"},
        BadController{"BoolOfAnUnknownClip", With("bools", {{"Moving", {{"true", "walk"}}}}), "walk"},
        BadController{"UnknownDefault", With("default", "rest"), "rest"},
        BadController{"UnknownField", With("fades", 0.2), "fades: unknown field"},
        BadController{"UnknownBoolSide", With("bools", {{"Moving", {{"yes", "run"}}}}),
                      "bools.Moving.yes: unknown field"},
        BadController{"NegativeFade", With("fade", -1), "fade: -1 is outside"},
        BadController{"FadeNotANumber", With("fade", "fast"), "fade"},
        BadController{"BoolClipNotText", With("bools", {{"Moving", {{"true", 3}}}}), "bools.Moving.true"},
        BadController{"BoolsNotAnObject", With("bools", json::array({"run"})), "bools"},
        BadController{"TriggersNotAnObject", With("triggers", json::array({"swing"})), "triggers"}),
    CaseName());

// The controller itself is well formed here; only the file it points to does not exist, since the
// fixture writes just test.json.
TEST_F(ClipControllerFile, AMissingClipFileIsAnError) {
    EXPECT_THROW(Read(With("clips", "animations/none.json")), std::runtime_error);
}

}  // namespace
}  // namespace kolibri::anim
