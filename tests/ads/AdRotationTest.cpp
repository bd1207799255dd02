// All seven networks, each on its own adapter and sandbox stand-in, in the running ad manager: rewarded
// views go round the networks in strict rotation, and a network whose SDK never finishes starting is never
// asked for anything.
#include <gtest/gtest.h>

#include <set>

#include "ads/AdFixture.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

const std::pair<const char*, const char*> SEVEN[] = {
    {"admob", "Ads/AdMob"},   {"velox", "Ads/Velox"}, {"adcol", "Ads/AdColony"},    {"adlov", "Ads/AppLovin"},
    {"is", "Ads/IronSource"}, {"vu", "Ads/Vungle"},   {"fb", "Ads/AudienceNetwork"}};

class AdRotation : public AdFixture {
  protected:
    AdRotation() : AdFixture("fill all,viewSeconds=0.5,closeSeconds=0.2") {
        for (const auto& [key, path] : SEVEN) UseTemplate(key, path);
        // Caps that never hold a view back.
        backend->Reply("ssv_add", R"({"success":"yes","frequency":1000,"elapse":0,"perDay":1000})");
    }
    static AdConfig Seven() {
        AdConfig config;
        config.perDay = 1000;
        for (const auto& [key, path] : SEVEN) config.units.push_back({key});
        return config;
    }
    // Shows `views` rewarded ads one after the other; the network key of each, in order.
    std::vector<std::string> Serve(int views) {
        std::vector<std::string> served;
        for (int i = 0; i < views; ++i) {
            if (!StepUntil([&] { return Manager().rewardAvailable(); })) break;
            served.push_back(Manager().GetCurUnit(AdTypes::Reward)->Name());
            const int closes = Receiver().closes;
            Manager().ShowRewardAd();
            if (!StepUntil([&] { return Receiver().closes == closes + 1; })) break;
        }
        return served;
    }
};

TEST_F(AdRotation, RewardedViewsGoRoundAllSevenNetworksInTurn) {
    Start(Seven());
    Own();
    const std::vector<std::string> served = Serve(14);
    ASSERT_EQ(served.size(), 14u);
    // Two full rounds in slot order, from wherever the first view began.
    const int count = Manager().AdUnitCount();
    ASSERT_EQ(count, 7);
    int slot = 0;
    while (Manager().GetAdUnit(slot)->Name() != served[0]) ++slot;
    for (std::size_t i = 0; i < served.size(); ++i)
        EXPECT_EQ(served[i], Manager().GetAdUnit((slot + static_cast<int>(i)) % count)->Name())
            << "view " << i;
    // Every view was shown by its network's SDK, and paid once verified.
    EXPECT_EQ(Traced().Of("ad", {{"op", "show"}}).size() -
                  Traced().Of("ad", {{"type", "Banner"}, {"op", "show"}}).size(),
              14u);
    ASSERT_TRUE(StepUntil([&] { return Receiver().rewards == 14; }));
    EXPECT_EQ(backend->Received("ssv_req").size(), 14u);
}

TEST_F(AdRotation, ANetworkWhoseSdkNeverStartsIsNeverPicked) {
    AdConfig config = Seven();
    nlohmann::json json = nlohmann::json::parse(AdConfigJson(config));
    for (auto& unit : json["units"])
        if (unit["name"] == "adlov") unit["app"] = "";  // MAX does not start without its SDK key
    WriteAssets();
    backend->Reply("game_ads", json.dump());
    Load("Ads");
    ASSERT_TRUE(StepUntil([&] { return Vantor::AdManager::instance && Manager().resetTimer > 0.0; }));
    Own();
    const std::vector<std::string> served = Serve(12);
    EXPECT_EQ(served.size(), 12u);
    EXPECT_EQ(std::count(served.begin(), served.end(), "adlov"), 0);
    EXPECT_EQ(std::set<std::string>(served.begin(), served.end()).size(), 6u);
    EXPECT_TRUE(LogsStartingWith("Requesting Reward Ad-> adlov").empty());
    EXPECT_TRUE(LogsStartingWith("Requesting Banner Ad-> adlov").empty());
    EXPECT_TRUE(Traced().Of("ad", {{"network", "AppLovin"}, {"op", "request"}}).empty());
}

}  // namespace
}  // namespace kolibri::test
