// Reading a figure's clip controller: the mapping from animator parameters to clips, and the mistakes it
// refuses (unknown fields included), each naming the file and the field.
#include <gtest/gtest.h>

#include "platform/anim/ClipController.h"
#include "platform/data/DataError.h"
#include "support/TempDir.h"

namespace kolibri::anim {
namespace {

const std::filesystem::path ASSETS = KOLIBRI_ASSETS_DIR;

class ClipControllerFile : public ::testing::Test {
  protected:
    ClipControllerData Read(const std::string& text) {
        return ClipControllerData::FromFile(dir.Write("controller.json", text), ASSETS);
    }
    test::TempDir dir;
};

TEST_F(ClipControllerFile, MapsTriggersAndBoolsToClipsWithTheirDefaults) {
    const ClipControllerData d = Read(R"({"clips": "animations/humanoid.json", "fade": 0.2,
        "triggers": {"Serve": "serve"}, "bools": {"Moving": {"true": "run", "false": "idle"}}})");
    EXPECT_EQ(d.defaultClip, "idle");
    EXPECT_FLOAT_EQ(d.fade, 0.2f);
    EXPECT_EQ(d.triggers.at("Serve"), "serve");
    EXPECT_EQ(d.bools.at("Moving").at(true), "run");
    EXPECT_EQ(d.bools.at("Moving").at(false), "idle");
    ASSERT_NE(d.library, nullptr);
    EXPECT_NE(d.library->Find("run"), nullptr);
}

TEST_F(ClipControllerFile, TheShippedControllerReads) {
    const auto d = ClipControllerData::FromFile(ASSETS / "animations/controllers/humanoid.json", ASSETS);
    EXPECT_FALSE(d.triggers.empty());
    EXPECT_TRUE(d.bools.contains("Moving"));
}

struct BadController {
    const char* name;
    const char* json;
    const char* field;
    const char* reason;
};

class BadControllers : public ClipControllerFile, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllers, AreRefusedNamingTheFileAndTheField) {
    try {
        Read(GetParam().json);
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), (dir.Path() / "controller.json").string());
        EXPECT_EQ(e.Field(), GetParam().field);
        EXPECT_NE(e.Reason().find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadControllers,
    ::testing::Values(
        BadController{"NoClipFile", R"({"triggers": {}})", "clips", "missing"},
        BadController{"UnknownTopLevelField", R"({"clips": "animations/humanoid.json", "fades": 0.2})",
                      "fades", "unknown field"},
        BadController{"UnknownBoolSide",
                      R"({"clips": "animations/humanoid.json", "bools": {"Moving": {"yes": "run"}}})",
                      "bools.Moving.yes", "unknown field"},
        BadController{"TriggerOfNoClip",
                      R"({"clips": "animations/humanoid.json", "triggers": {"Serve": "serv"}})",
                      "triggers.Serve", "no such clip 'serv'"},
        BadController{"BoolClipNotText",
                      R"({"clips": "animations/humanoid.json", "bools": {"Moving": {"true": 3}}})",
                      "bools.Moving.true", "expected text"},
        BadController{"DefaultOfNoClip", R"({"clips": "animations/humanoid.json", "default": "rest"})",
                      "default", "no such clip 'rest'"},
        BadController{"NegativeFade", R"({"clips": "animations/humanoid.json", "fade": -1})", "fade",
                      "outside"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::anim
