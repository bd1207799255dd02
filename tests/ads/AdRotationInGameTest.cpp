// The game on its own assets with the development backend's shipped ad configuration: all seven networks
// start on their own stand-ins in the match scene, and rewarded views go round them in strict rotation.
#include <gtest/gtest.h>

#include <set>

#include "DevBackendConfig.h"
#include "ads/AdManager.h"
#include "ads/AdUnit.h"
#include "backend/BackendSceneFixture.h"
#include "platform/adsdk/AdSandbox.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

class AdRotationInGame : public BackendSceneFixture {
  protected:
    AdRotationInGame() : BackendSceneFixture(GameAssets()) {
        sandbox.emplace(*engine, adsdk::ParseAdPolicy("fill all,viewSeconds=0.5,closeSeconds=0.2"), 5);
        engine->Provide<adsdk::AdSandbox>(&*sandbox);
        devbackend::DevBackendConfig config =
            devbackend::LoadDevBackendConfig(std::filesystem::path(KOLIBRI_ASSETS_DIR) / "dev-backend.json");
        // The shipped networks and ids; caps that let one view follow another at once.
        config.gameInfo.frequency = config.verification.frequency = 1000;
        config.gameInfo.elapse = config.verification.elapse = 0;
        config.verification.perDay = 1000;
        harness.Start(config);
    }
    ~AdRotationInGame() override {
        sandbox.reset();
        StopEngine();
    }

    std::optional<adsdk::AdSandbox> sandbox;
};

TEST_F(AdRotationInGame, TheShippedConfigurationServesRewardedAdsFromEachOfTheSevenNetworksInTurn) {
    Load("Loader");
    ASSERT_TRUE(StepUntil([&] { return engine->Scenes().CurrentName() == "Match"; }));
    ASSERT_TRUE(
        StepUntil([] { return Vantor::AdManager::instance && Vantor::AdManager::instance->resetTimer > 0; }));
    Vantor::AdManager& ads = *Vantor::AdManager::instance;
    ASSERT_EQ(ads.AdUnitCount(), 7);
    ASSERT_TRUE(StepUntil([&] {
        for (int i = 0; i < 7; ++i)
            if (!ads.GetAdUnit(i)->Loaded()) return false;
        return true;
    }));

    std::vector<std::string> served;
    for (int view = 0; view < 7; ++view) {
        ASSERT_TRUE(StepUntil([&] { return ads.rewardAvailable(); })) << "view " << view;
        served.push_back(ads.GetCurUnit(AdTypes::Reward)->Name());
        ads.ShowRewardAd();
        ASSERT_TRUE(StepUntil([&] { return sandbox->Screen().has_value(); })) << served.back();
        ASSERT_TRUE(StepUntil([&] { return !sandbox->Screen().has_value(); })) << served.back();
    }
    EXPECT_EQ(std::set<std::string>(served.begin(), served.end()).size(), 7u);
    int slot = 0;
    while (ads.GetAdUnit(slot)->Name() != served[0]) ++slot;
    for (std::size_t i = 0; i < served.size(); ++i)
        EXPECT_EQ(served[i], ads.GetAdUnit((slot + static_cast<int>(i)) % 7)->Name()) << "view " << i;
    // Each view was verified with the backend.
    ASSERT_TRUE(StepUntil([&] { return Traced().Of("http_done", {{"api", "ssv_add"}}).size() == 7u; }));
}

}  // namespace
}  // namespace kolibri::test
