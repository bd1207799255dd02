// The ad sandbox: policies as text, what a load and a show report and when, the full-screen ad owning the
// pointer and the sound, and a generator of its own.
#include <gtest/gtest.h>

#include "platform/adsdk/AdPolicy.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/AudioOutput.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

using adsdk::AdFormat;
using adsdk::AdSandbox;
using adsdk::ParseAdPolicy;

// Presets are compared with each other, not with fixed seconds, so their times can be retuned as
// long as the shortest "slow" load stays longer than the longest "fill all" load.
TEST(AdPolicyTest, ReadsPresetsAndOverrides) {
    EXPECT_EQ(ParseAdPolicy("fill all").fillRate, 1.0);
    EXPECT_EQ(ParseAdPolicy("no fill").fillRate, 0.0);
    EXPECT_GT(ParseAdPolicy("slow").loadSeconds.min, ParseAdPolicy("fill all").loadSeconds.max);
    const adsdk::AdPolicy chaos = ParseAdPolicy("chaos");
    for (const double rate : {chaos.loadFailRate, chaos.showFailRate, chaos.duplicateRate, chaos.reorderRate,
                              chaos.earlyCloseRate, chaos.rewardAfterCloseRate})
        EXPECT_GT(rate, 0.0);
    EXPECT_LT(chaos.fillRate, 1.0);
    // Overrides are laid over the preset named first. A pair written 2..5 sets min 2 and max 5,
    // while a single number such as 4 sets both ends, so the time is fixed.
    const adsdk::AdPolicy custom = ParseAdPolicy("chaos,fillRate=0.3,loadSeconds=2..5,viewSeconds=4");
    EXPECT_EQ(custom.fillRate, 0.3);
    EXPECT_EQ(custom.loadSeconds.min, 2.0);
    EXPECT_EQ(custom.loadSeconds.max, 5.0);
    EXPECT_EQ(custom.viewSeconds.min, 4.0);
    EXPECT_EQ(custom.viewSeconds.max, 4.0);
    const adsdk::AdPolicy alone = ParseAdPolicy("fillRate=0.25,showFailRate=1");
    EXPECT_EQ(alone.fillRate, 0.25) << "overrides alone change the default preset";
    EXPECT_EQ(alone.showFailRate, 1.0);
    // A field that no override names must come from the default preset, and matching it against
    // "fill all" pins down which preset that is.
    EXPECT_EQ(alone.loadSeconds.max, ParseAdPolicy("fill all").loadSeconds.max);
}

TEST(AdPolicyTest, ReadsAJsonFileOfFields) {
    TempDir dir;
    const auto file = dir.Write("mine.json", R"({"fillRate": 0.5, "loadSeconds": [1, 2], "viewSeconds": 3})");
    // A file path stands where a preset name would, and overrides after the comma still apply on
    // top of it. The policy takes its name from the file without the extension, and a range in
    // JSON is either a two-number array or one number for both ends.
    const adsdk::AdPolicy policy = ParseAdPolicy(file.string() + ",showFailRate=1");
    EXPECT_EQ(policy.name, "mine");
    EXPECT_EQ(policy.fillRate, 0.5);
    EXPECT_EQ(policy.loadSeconds.max, 2.0);
    EXPECT_EQ(policy.viewSeconds.min, 3.0);
    EXPECT_EQ(policy.showFailRate, 1.0);
}

TEST(AdPolicyTest, RefusesWhatItCannotReadNamingIt) {
    TempDir dir;
    const auto bad = dir.Write("bad.json", R"({"fillRate": "lots"})");
    const auto outOfRange = dir.Write("range.json", R"({"loadFailRate": 2})");
    const auto unknown = dir.Write("unknown.json", R"({"fillrate": 0.5})");
    // Each text is paired with a fragment its error must contain, so the person who typed the
    // policy learns which field to mend. The nan rows matter because nan compares false with
    // everything, so a check that only asks "below the minimum or above the maximum" would let it
    // in. The 1e9 row is finite but still out of range, and 5..2 has its ends reversed.
    const std::pair<std::string, std::string> cases[] = {
        {"fill some", "neither a preset"},
        {"chaos,fillRate=2", "fillRate"},
        {"fillRate=nan", "fillRate"},
        {"slow,earlyCloseRate=-nan", "earlyCloseRate"},
        {"slow,loadSeconds=1..inf", "loadSeconds"},
        {"slow,viewSeconds=nan", "viewSeconds"},
        {"closeSeconds=1e9", "closeSeconds"},
        {"chaos,loadSeconds=5..2", "loadSeconds"},
        {"chaos,nope=1", "unknown field: nope"},
        {"chaos,fillRate", "field=value"},
        {"chaos,fillRate=x", "not a number"},
        {bad.string(), "fillRate must be a number"},
        {outOfRange.string(), outOfRange.string() + ": loadFailRate: a rate between 0 and 1"},
        {unknown.string(), unknown.string() + ": unknown field: fillrate"},
    };
    for (const auto& [text, message] : cases) {
        try {
            (void)ParseAdPolicy(text);
            // Reached only when the text was accepted. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << ": " << e.what();
        }
    }
}

// Plays nothing and remembers the last listener volume it was given, which lets a test tell what
// the output was told apart from what the engine reports. It starts at 1, so a later 0 can only
// come from a call.
class MutedOutput : public AudioOutput {
  public:
    std::uint64_t Play(const std::string&, float, float, bool) override { return 0; }
    void Stop(std::uint64_t) override {}
    void SetListenerVolume(float v) override { volume = v; }
    float volume = 1.0f;
};

class Sandbox : public EngineFixture {
  protected:
    void Use(const std::string& policy, bool interactive = false) {
        // Replaces any earlier sandbox, which is destroyed before the new one is built. The last
        // argument is the same on each call, so two sandboxes with the same policy can be compared
        // run against run.
        sandbox.emplace(*engine, ParseAdPolicy(policy), 3);
        sandbox->SetInteractive(interactive);
    }
    // Runs until the callback log holds `count` lines, at most `seconds`.
    void RunUntil(std::size_t count, double seconds = 30.0) {
        // The count is the total in the log, not the number of new lines: after one "loaded" line,
        // waiting for the next event means asking for 2. The default limit is 30 * 60 = 1800
        // steps, and running out of them is silent, so callers must check the log themselves.
        for (int i = 0; i < static_cast<int>(seconds * 60) && heard.size() < count; ++i) Step();
    }
    // The name is copied into each callback because they run on later frames, when the argument is
    // gone. They also write to the fixture's log through this.
    adsdk::LoadListener LoadLog(const std::string& who) {
        return {[this, who] { heard.push_back(who + " loaded"); },
                [this, who](const adsdk::SdkError& e) { heard.push_back(who + " failed: " + e.message); },
                [this, who] { heard.push_back(who + " expired"); }};
    }
    adsdk::ShowListener ShowLog(const std::string& who) {
        return {
            [this, who] { heard.push_back(who + " opened"); },
            [this, who](const adsdk::SdkError& e) { heard.push_back(who + " show failed: " + e.message); },
            [this, who](const adsdk::RewardItem&) { heard.push_back(who + " rewarded"); },
            [this, who] { heard.push_back(who + " closed"); },
            {}};
    }
    // Expects an empty log: with an old line in it, the wait would end at once and return an ad
    // that is still loading. The log is cleared afterwards, so the caller's counts start at the
    // show.
    adsdk::SandboxAd LoadedRewarded() {
        adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Rewarded, "unit");
        ad.Load(LoadLog("ad"));
        RunUntil(1);
        heard.clear();
        return ad;
    }

    std::optional<AdSandbox> sandbox;
    std::vector<std::string> heard;
};

TEST_F(Sandbox, LoadsReportAfterTheirLatencyAtTheStartOfAFrame) {
    Use("fill all,loadSeconds=0.5");
    adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Rewarded, "unit");
    ad.Load(LoadLog("ad"));
    const double asked = Now();
    RunUntil(1);
    EXPECT_EQ(heard, std::vector<std::string>{"ad loaded"});
    EXPECT_NEAR(Now() - asked, 0.5, FRAME_SLACK);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(Events("ad", {{"op", "loaded"}}).size(), 1u);
}

TEST_F(Sandbox, FailuresCarryTheNetworksReason) {
    struct Case {
        std::string policy, unit, heard;
    };
    const Case cases[] = {{"no fill", "unit", "ad failed: No fill."},
                          {"fill all,loadFailRate=1", "unit", "ad failed: Network error."},
                          {"fill all", "", "ad failed: Invalid ad unit id."}};
    for (const Case& c : cases) {
        // Without this, the line from the previous case would satisfy the wait below before the
        // new ad had reported anything.
        heard.clear();
        Use(c.policy);
        adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Interstitial, c.unit);
        ad.Load(LoadLog("ad"));
        RunUntil(1);
        EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.policy;
        EXPECT_FALSE(ad.IsLoaded());
    }
}

TEST_F(Sandbox, AReleasedAdReportsNoLoad) {
    Use("fill all");
    {
        adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Banner, "unit");
        ad.Load(LoadLog("ad"));
    }
    RunFor(3.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(sandbox->LiveAds(), 0u);
    // An empty log alone could mean the load was still waiting its turn, so the queue must be
    // empty as well.
    EXPECT_EQ(sandbox->PendingEvents(), 0u);
}

// A banner on screen takes its band from the game's layout, at the edge it sits at, until it leaves.
TEST_F(Sandbox, AShownBannerReservesItsBandUntilItIsHiddenOrReleased) {
    Use("fill all,loadSeconds=0.5");
    std::optional<adsdk::SandboxAd> ad = sandbox->CreateAd("Net", AdFormat::Banner, "unit");
    ad->Load(LoadLog("ad"));
    // Asking to show before the load has finished is allowed: the request is kept, and the band
    // appears once the ad has loaded.
    ad->ShowBanner({320, 50, false, false}, {});
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{}) << "not before it has loaded";
    RunUntil(1);
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f}));
    // With the third field true, the height of 90 lands in the first inset; with false, as above,
    // the height of 50 lands in the second. Showing again moves the band, and the old edge is
    // given back.
    ad->ShowBanner({320, 90, true, false}, {});
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), (ScreenInsets{90.0f, 0.0f}));
    ad->HideBanner();
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{});
    ad->ShowBanner({320, 50, false, false}, {});
    Step();
    ASSERT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f}));
    ad.reset();
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{});
    ad = sandbox->CreateAd("Net", AdFormat::Banner, "unit");
    ad->Load(LoadLog("again"));
    ad->ShowBanner({320, 50, false, false}, {});
    // The first banner's "loaded" line is still in the log, so this one's is the second.
    RunUntil(2);
    Step();
    ASSERT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f}));
    sandbox.reset();
    // No step comes between the reset and this check, so the sandbox must give the band back as it
    // is destroyed, not on a later frame.
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{}) << "the sandbox gone, nothing covers the game";
}

// The band follows the banner's own load state too, not only the calls that show and hide it.
TEST_F(Sandbox, AShownBannerThatExpiresOrReloadsGivesItsBandBackUntilItHasLoadedAgain) {
    Use("fill all,loadSeconds=0.5,expireRate=1,expireSeconds=2");
    adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Banner, "unit");
    ad.Load(LoadLog("ad"));
    ad.ShowBanner({320, 50, false, false}, {});
    RunUntil(1);
    Step();
    ASSERT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f}));
    RunUntil(2);
    ASSERT_EQ(heard.back(), "ad expired");
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{}) << "an expired banner leaves the screen";
    // ShowBanner is not called again: expiry takes the banner off the screen but leaves the
    // request to show it standing.
    ad.Load(LoadLog("again"));
    RunUntil(3);
    Step();
    ASSERT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f})) << "loaded again, still asked to show";
    ad.Load(LoadLog("reload"));
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), ScreenInsets{}) << "while it loads anew";
    // The fourth line is the reload's: it takes half a second, well inside the 2 seconds after
    // which a loaded ad expires.
    RunUntil(4);
    Step();
    EXPECT_EQ(engine->GetScreenInsets(), (ScreenInsets{0.0f, 50.0f}));
}

TEST_F(Sandbox, AWatchedRewardedAdPaysAtTheEndOfItsCountdownThenCloses) {
    Use("fill all,viewSeconds=3,closeSeconds=1");
    adsdk::SandboxAd ad = LoadedRewarded();
    ad.Show(ShowLog("ad"));
    RunUntil(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad opened", "ad rewarded", "ad closed"}));
    const auto shown = FirstTime("ad", {{"op", "shown"}});
    EXPECT_NEAR(*FirstTime("ad", {{"op", "reward"}}) - *shown, 3.0, FRAME_SLACK);
    // Nobody closes the ad here, so it closes by itself: 3 seconds of countdown plus 1 of
    // closeSeconds is 4 after it was shown.
    EXPECT_NEAR(*FirstTime("ad", {{"op", "closed"}}) - *shown, 4.0, FRAME_SLACK);
    EXPECT_FALSE(ad.IsLoaded());
    // One show uses up the load. A second without a new load is refused through the listener, with
    // no "opened" line.
    ad.Show(ShowLog("again"));
    RunUntil(4);
    EXPECT_EQ(heard.back(), "again show failed: The ad is not ready.");
}

TEST_F(Sandbox, AFullScreenAdTakesThePointerAndTheSoundUntilItCloses) {
    MutedOutput out;
    engine->SetAudio(&out);
    engine->SetListenerVolume(0.8f);
    Use("fill all,viewSeconds=2", true);
    adsdk::SandboxAd ad = LoadedRewarded();
    ad.Show(ShowLog("ad"));
    Pointer(PointerEvent::Kind::Down, {270, 480});
    Step();
    EXPECT_FALSE(engine->GetInput().PointerPressed());
    Pointer(PointerEvent::Kind::Up, {270, 480});
    Step();
    EXPECT_FALSE(engine->GetInput().PointerReleased());
    ASSERT_TRUE(sandbox->Screen().has_value());
    // The ad silences the output only. The engine keeps its own 0.8, which is what the output gets
    // back after the close.
    EXPECT_EQ(out.volume, 0.0f);
    EXPECT_EQ(engine->ListenerVolume(), 0.8f);  // the player's choice stays
    RunFor(3.0);                                // a person closes it in the window: still up
    ASSERT_TRUE(sandbox->Screen().has_value());
    EXPECT_TRUE(sandbox->Screen()->rewardEarned);
    const adsdk::ScreenView v = *sandbox->Screen();
    // The close position is a corner of its box, so half the size is added to tap the middle.
    Tap({v.closeX + v.closeSize / 2, v.closeY + v.closeSize / 2});
    Step(3);
    EXPECT_FALSE(sandbox->Screen().has_value());
    EXPECT_EQ(heard, (std::vector<std::string>{"ad opened", "ad rewarded", "ad closed"}));
    EXPECT_FLOAT_EQ(out.volume, 0.8f);
    Pointer(PointerEvent::Kind::Down, {270, 480});
    Step();
    EXPECT_TRUE(engine->GetInput().PointerPressed());
    // The output is local to this test while the engine outlives it, so the engine must let go of
    // the pointer first.
    engine->SetAudio(nullptr);
}

TEST_F(Sandbox, ClosingBeforeTheCountdownEndsEarnsNothing) {
    Use("fill all,viewSeconds=5", true);
    adsdk::SandboxAd ad = LoadedRewarded();
    ad.Show(ShowLog("ad"));
    RunFor(2.0);
    Pointer(PointerEvent::Kind::Back, {});
    // With the 2 seconds before it, this makes 8, well past the 5-second countdown, so a reward
    // still to come would have shown up in the log.
    RunFor(6.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad opened", "ad closed"}));
}

TEST_F(Sandbox, TheRewardMayBeDeliveredAfterTheClose) {
    // A rate of 1 makes the swapped order certain, so a game may not take a close without a reward
    // as proof that none was earned.
    Use("fill all,viewSeconds=1,rewardAfterCloseRate=1");
    adsdk::SandboxAd ad = LoadedRewarded();
    ad.Show(ShowLog("ad"));
    RunUntil(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad opened", "ad closed", "ad rewarded"}));
}

TEST_F(Sandbox, TheCloseTellsWhetherTheAdRanToItsEndEvenWhenTheRewardComesLater) {
    struct FinishCase {
        const char* policy;
        const char* finished;
    };
    for (const FinishCase& c :
         {FinishCase{"fill all,viewSeconds=1,rewardAfterCloseRate=1", "ad ran to its end"},
          FinishCase{"fill all,viewSeconds=5,earlyCloseRate=1", "ad cut short"}}) {
        SCOPED_TRACE(c.policy);
        heard.clear();
        Use(c.policy);
        adsdk::SandboxAd ad = LoadedRewarded();
        adsdk::ShowListener listener = ShowLog("ad");
        listener.finished = [this](bool completed) {
            heard.push_back(completed ? "ad ran to its end" : "ad cut short");
        };
        ad.Show(std::move(listener));
        // The finish is told just before the close, making it the second line and the close the
        // third. In the first case the reward is still to come then. The limit of 8 seconds leaves
        // room for the whole 5-second view.
        RunUntil(3, 8.0);
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard[1], c.finished);
        EXPECT_EQ(heard[2], "ad closed");
    }
}

TEST_F(Sandbox, AnAdOnScreenStillReportsItsCloseWhenItsObjectIsReleased) {
    Use("fill all,viewSeconds=1");
    {
        adsdk::SandboxAd ad = LoadedRewarded();
        ad.Show(ShowLog("ad"));
    }
    // Unlike a pending load, which is dropped with its ad, a show already begun runs to its end
    // and still calls its listener.
    RunUntil(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad opened", "ad rewarded", "ad closed"}));
    EXPECT_EQ(sandbox->LiveAds(), 0u);
}

TEST_F(Sandbox, DuplicatedEventsArriveTwice) {
    Use("fill all,duplicateRate=1");
    adsdk::SandboxAd ad = sandbox->CreateAd("Net", AdFormat::Rewarded, "unit");
    ad.Load(LoadLog("ad"));
    RunUntil(2, 5.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad loaded", "ad loaded"}));
}

TEST_F(Sandbox, TheSameSeedGivesTheSameAdsAndTheGamesGeneratorIsNeverDrawn) {
    auto run = [&] {
        heard.clear();
        trace.str({});
        Use("chaos");
        const Random before = engine->GetRandom();
        // The ads are kept until the run ends, since a released ad would report no load.
        std::vector<adsdk::SandboxAd> ads;
        for (int i = 0; i < 20; ++i) {
            ads.push_back(sandbox->CreateAd("Net", AdFormat::Rewarded, "unit"));
            ads.back().Load(LoadLog(std::to_string(i)));
        }
        RunFor(10.0);
        Random after = engine->GetRandom();
        Random copy = before;
        // Both draws are made on copies, so the check does not disturb the engine's generator.
        // They agree if its state is as it was before the run, and the wide range makes a match by
        // chance unlikely.
        EXPECT_EQ(after.Range(0, 1 << 30), copy.Range(0, 1 << 30));
        return heard;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    // Two empty logs would be equal too, so this makes sure the comparison had something to
    // compare.
    EXPECT_GT(first.size(), 10u);
}

TEST_F(Sandbox, AnSdkStartsAfterItsStartUpTime) {
    Use("fill all,initSeconds=0.5");
    bool started = false;
    sandbox->StartSdk("Net", [&](bool ok, const std::string&) { started = ok; });
    // 0.45 seconds falls just short of the 0.5 start-up time, and the 0.1 below brings it to 0.55,
    // just past it.
    RunFor(0.45);
    EXPECT_FALSE(started);
    RunFor(0.1);
    EXPECT_TRUE(started);
}

}  // namespace
}  // namespace kolibri::test
