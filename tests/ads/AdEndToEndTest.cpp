// The rewarded ad before the bonus round, end to end in the game: the first scene's check and the ad
// configuration from the development backend, a won match, the result scene's bonus button, the ad shown
// behind the overlay, its reward verified ("ssv_req", "ssv_add"), "OnAdReward" and "OnAdClose" at the result
// scene, the bonus round, and the next request going to the next network.
#include <gtest/gtest.h>

#include "BackendStore.h"
#include "DevBackendConfig.h"
#include "ads/AdManager.h"
#include "ads/AdUnit.h"
#include "backend/BackendSceneFixture.h"
#include "match/GameManager.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenFade.h"

namespace kolibri::test {
namespace {

class AdEndToEnd : public BackendSceneFixture {
  protected:
    AdEndToEnd() : BackendSceneFixture(GameAssets()) {
        UsePolicy("fill all,viewSeconds=1");
        engine->Provide<adsdk::AdSandbox>(&*sandbox);
        // Two networks, each on its own stand-in.
        harness.Start(devbackend::ParseDevBackendConfig(R"({
            "game_info": {"ad_enabled": "yes", "frequency": 5, "elapse": 30},
            "game_ads": {"enabled": true, "ipRating": 5, "units": [
                {"name": "admob", "banner": "a-b", "interstitial": "a-i", "reward": "a-r", "enabled": true},
                {"app": "vu-app", "name": "vu", "banner": "v-b", "interstitial": "v-i", "reward": "v-r", "enabled": true}]},
            "verification": {"frequency": 0, "elapse": 0, "perDay": 10}})"));
    }
    ~AdEndToEnd() override {
        sandbox.reset();
        StopEngine();
    }
    void UsePolicy(const std::string& policy) {
        sandbox.reset();
        sandbox.emplace(*engine, adsdk::ParseAdPolicy(policy), 5);
        sandbox->SetInteractive(true);  // the player closes the ad, once its reward is verified
        engine->Provide<adsdk::AdSandbox>(&*sandbox);
    }
    // From the first scene to the result scene of a won match.
    void WinAMatch() {
        Load("Loader");
        ASSERT_TRUE(InScene("Match"));
        ASSERT_TRUE(StepUntil([] { return Vantor::AdManager::instance != nullptr; }));
        ASSERT_TRUE(StepUntil([] { return Vantor::AdManager::instance->resetTimer > 0; }));
        The<GameManager>().pointsToWin = 1;
        The<GameManager>().WinPoint();
        ASSERT_TRUE(InScene("Dance scene"));
        ASSERT_TRUE(StepUntil([&] { return Find("Canvas/Bonus").ActiveSelf(); }));
    }
    bool InScene(const std::string& name) {
        return StepUntil([&] { return engine->Scenes().CurrentName() == name; });
    }
    std::vector<std::string> Logged(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : LogTexts())
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }

    std::optional<adsdk::AdSandbox> sandbox;
};

TEST_F(AdEndToEnd, AWonMatchsBonusButtonShowsAVerifiedRewardedAdThenTheBonusRound) {
    WinAMatch();
    Vantor::AdManager& ads = *Vantor::AdManager::instance;
    ASSERT_TRUE(StepUntil([&] {
        return ads.GetCurUnit(Vantor::AdTypes::Reward) &&
               ads.GetCurUnit(Vantor::AdTypes::Reward)->CheckReady(Vantor::AdTypes::Reward);
    }));
    const double pressed = Now() - 0.001;  // the trace prints times to four places
    Get<Button>("Canvas/Bonus").Click();
    ASSERT_TRUE(StepUntil([&] { return !Traced().Of("http_done", {{"api", "ssv_add"}}, pressed).empty(); }));
    Step();
    ASSERT_TRUE(sandbox->Screen().has_value());
    EXPECT_TRUE(sandbox->Screen()->rewardEarned);
    sandbox->PressClose();
    ASSERT_TRUE(InScene("Bonus"));
    Step();

    const TraceLog trace = Traced();
    EXPECT_EQ(trace.Of("http", {{"api", "ssv_req"}}, pressed).size(), 1u);
    EXPECT_EQ(trace.Of("http", {{"api", "ssv_add"}}, pressed).size(), 1u);
    const auto show = trace.FirstTime("msg", {{"obj", "Result"}, {"method", "OnAdShow"}}, pressed);
    const auto reward = trace.FirstTime("msg", {{"obj", "Result"}, {"method", "OnAdReward"}}, pressed);
    const auto close = trace.FirstTime("msg", {{"obj", "Result"}, {"method", "OnAdClose"}}, pressed);
    const auto bonus = trace.FirstTime("scene", {{"name", "Bonus"}}, pressed);
    ASSERT_TRUE(show && reward && close && bonus);
    EXPECT_LT(*show, *reward);
    EXPECT_LE(*reward, *close);
    EXPECT_LE(*close, *bonus);
    EXPECT_EQ(trace.Of("msg", {{"method", "OnAdClose"}}, pressed).size(), 1u);
    // The reward notice, verified while the ad was still up, waits until the ad and its overlay are gone
    // and the scene change has faded in.
    ASSERT_TRUE(StepUntil([&] { return Find("Ad manager/Reward panel").ActiveSelf(); }));
    const TraceLog after = Traced();
    const auto notice =
        after.FirstTime("active", {{"obj", "Ad manager/Reward panel"}, {"value", true}}, pressed);
    const auto lowered =
        after.FirstTime("active", {{"obj", "Ad manager/Overlay"}, {"value", false}}, pressed);
    ASSERT_TRUE(notice && lowered);
    EXPECT_GE(*notice, *lowered);
    EXPECT_GE(*notice, *bonus);
    EXPECT_FALSE(ScreenFade::Showing(TheScene()));
    // The player pauses the round at once: the notice still goes after its 3 s, not over the pause panel.
    engine->SetTimeScale(0.0f);
    Step(190);
    EXPECT_FALSE(Find("Ad manager/Reward panel").ActiveSelf());
    engine->SetTimeScale(1.0f);

    // First run: vu (slot 1) was asked first and shown; the next request goes to admob.
    const auto shown = Logged("Showing Reward Ad-> ");
    const auto requested = Logged("Requesting Reward Ad-> ");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(requested.size(), 2u);
    EXPECT_EQ(shown[0], requested[requested.size() - 2]);
    EXPECT_NE(requested.back(), shown[0]);
    EXPECT_EQ(harness.Backend().Store().ConfirmedCount(), 1);
}

TEST_F(AdEndToEnd, WithoutARewardedAdTheBonusButtonLeadsStraightToTheBonusRound) {
    UsePolicy("no fill");
    WinAMatch();
    const double pressed = Now() - 0.001;
    Get<Button>("Canvas/Bonus").Click();
    Get<Button>("Canvas/Bonus").Click();  // once is enough
    ASSERT_TRUE(InScene("Bonus"));
    EXPECT_TRUE(Traced().Of("msg", {{"obj", "Result"}, {"method", "OnAdShow"}}, pressed).empty());
    EXPECT_EQ(Traced().Of("msg", {{"obj", "Result"}, {"method", "LoadBonus"}}, pressed).size(), 2u);
    EXPECT_EQ(Traced().Of("scene", {{"name", "Bonus"}}, pressed).size(), 1u);
    EXPECT_FALSE(sandbox->Screen().has_value());
}

TEST_F(AdEndToEnd, ALostMatchOffersNoBonusRound) {
    Load("Loader");
    ASSERT_TRUE(InScene("Match"));
    The<GameManager>().pointsToWin = 1;
    The<GameManager>().LosePoint();
    ASSERT_TRUE(InScene("Dance scene"));
    RunFor(1.0);
    EXPECT_FALSE(Find("Canvas/Bonus").ActiveSelf());
}

}  // namespace
}  // namespace kolibri::test
