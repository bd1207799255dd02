// Every scene of the build list loads on the real assets, headless, and runs its first seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/BackendSceneFixture.h"

namespace kolibri::test {
namespace {

std::vector<std::string> BuildList() {
    std::ifstream in(std::string(KOLIBRI_ASSETS_DIR) + "/build.json");
    return nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
}

// With the development backend running, as a first run of the game has it.
class BuildScene : public BackendSceneFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    BuildScene() : BackendSceneFixture(GameAssets()) { harness.Start({}); }
};

// Missing templates, resources or references are reported while a scene loads and starts; what the ad and
// backend layers write later is their running diagnosis.
TEST_P(BuildScene, LoadsAndStartsWithoutAWarningAndRunsItsFirstSeconds) {
    const std::vector<std::string> scenes = BuildList();
    const auto index = std::find(scenes.begin(), scenes.end(), GetParam()) - scenes.begin();
    ASSERT_NO_THROW(Load(GetParam()));
    EXPECT_TRUE(LogLines().empty()) << "first warning: " << LogLines().front().text;
    ASSERT_NO_THROW(RunFor(3.0));

    const auto loaded = Events("scene");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front()["name"], GetParam());
    EXPECT_EQ(loaded.front()["index"], index);
    for (const auto& e : loaded)
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), e["name"].get<std::string>()), scenes.end())
            << "went on to a scene outside the build list: " << e;
}

INSTANTIATE_TEST_SUITE_P(Assets, BuildScene, ::testing::ValuesIn(BuildList()), [](const auto& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

}  // namespace
}  // namespace kolibri::test
