/*
 * Drives the AdMob SDK and passes on to AdUnit what the SDK reports. Initialize settles the unit
 * ids and starts the SDK; a request then builds a fresh ad object, attaches its handlers and
 * starts the load; a show works on the object the last request left behind. The handlers are
 * wrapped in Guarded from the base class, and those that matter to AdUnit end in a report such as
 * ReadyReward or FailBanner. One object is held per kind, so a new request replaces the earlier
 * one.
 */
#include "ads/adapters/AdMobUnit.h"

#include <charconv>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace admob = kolibri::adsdk::admob;

namespace {
// The shortest decimal text that reads back as the same number.
std::string Shortest(double value) {
    // The shortest form of a double fits in 32 characters, so to_string is only a fallback. With
    // to_chars 10.0 becomes "10" and 0.5 becomes "0.5", where to_string would give "10.000000". No
    // terminating zero is written, hence the string built from the range up to end.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}
}  // namespace

kolibri::adsdk::AdSandbox* AdMobUnit::Sandbox() {
    return GetEngine().Service<kolibri::adsdk::AdSandbox>();
}

void AdMobUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    // By now d has been moved from, so the flag is read from unitData. The requests read the three
    // id fields, so replacing them here is enough to switch every kind to test ads.
    if (unitData.testOnly) {
        bannerAdUnit = TEST_BANNER_ID;
        instAdUnit = TEST_INTERSTITIAL_ID;
        rewardAdUnit = TEST_REWARDED_ID;
    }
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) throw std::runtime_error("the AdMob SDK is not available");
    mobileAds = std::make_unique<admob::MobileAds>(*sandbox);
    // The status is not examined: the unit counts as loaded once the SDK calls back, whatever the
    // status says.
    mobileAds->Initialize(Guarded([this](const admob::InitializationStatus&) {
        Logger::Log("Admob initialization completed.");
        SetLoaded(true);
    }));
}

void AdMobUnit::RequestBanner() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    bannerView = std::make_unique<admob::BannerView>(*sandbox, bannerAdUnit, admob::AdSize::Banner(),
                                                     admob::AdPosition::Bottom);
    bannerView->OnAdLoaded += Guarded([this] {
        Logger::Log("Admob Banner Loaded event received");
        ReadyBanner();
    });
    // Handlers go on before LoadAd, so that no outcome of the load can arrive unheard.
    bannerView->OnAdFailedToLoad += Guarded([this](const admob::AdError& e) {
        Logger::Log("Admob Error message: " + e.message);
        FailBanner();
    });
    bannerView->OnAdOpening += Guarded([] { Logger::Log("AdMob Ad Opened event received"); });
    bannerView->OnAdClosed += Guarded([this] { HandleBannerClosed(); });
    bannerView->LoadAd(admob::AdRequest{});
}

void AdMobUnit::RequestInterstitial() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    interstitial = std::make_unique<admob::InterstitialAd>(*sandbox, instAdUnit);
    interstitial->OnAdLoaded += Guarded([this] {
        Logger::Log("Admob Inst Ad Loaded event received");
        ReadyInterstitial();
    });
    interstitial->OnAdFailedToLoad += Guarded([this](const admob::AdError& e) {
        Logger::Log("Admob Error message: " + e.message);
        FailInterstitial();
    });
    interstitial->OnAdOpening += Guarded([this] {
        Logger::Log("AdMob Ad Opening event received");
        Opened(AdTypes::Interstitial);
    });
    interstitial->OnAdClosed += Guarded([this] { HandleAdClosed(); });
    interstitial->LoadAd(admob::AdRequest{});
}

void AdMobUnit::RequestReward() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    rewardedAd = std::make_unique<admob::RewardedAd>(*sandbox, rewardAdUnit);
    rewardedAd->OnAdLoaded += Guarded([this] {
        Logger::Log("AdMob AdLoaded event received");
        ReadyReward();
    });
    rewardedAd->OnAdFailedToLoad += Guarded([this](const admob::AdError& e) {
        Logger::Log("Admob Error message: " + e.message);
        FailReward();
    });
    rewardedAd->OnAdOpening += Guarded([this] {
        Logger::Log("Admob Rewarded Ad Opening event received");
        Opened(AdTypes::Reward);
    });
    // A rewarded ad that loaded but cannot be shown ends in the same report as a failed load.
    rewardedAd->OnAdFailedToShow += Guarded([this](const admob::AdError& e) {
        Logger::Log("Admob Error message: " + e.message);
        FailReward();
    });
    // Granting hangs on this event alone; the amount and type go to the log and GrandReward
    // receives neither.
    rewardedAd->OnUserEarnedReward += Guarded([this](const admob::Reward& r) {
        Logger::Log("Admob Rewarded Ad Rewarded event received for " + Shortest(r.amount) + " " + r.type);
        GrandReward();
    });
    // Runs with or without a reward: a view closed early gives SucceedReward and no GrandReward.
    rewardedAd->OnAdClosed += Guarded([this] {
        Logger::Log("Admob Rewarded Ad Closed event received");
        SucceedReward();
    });
    rewardedAd->LoadAd(admob::AdRequest{});
}

void AdMobUnit::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdMobUnit::ShowInterstitial() {
    if (interstitial) interstitial->Show();
}

void AdMobUnit::ShowReward() {
    if (rewardedAd) rewardedAd->Show();
}

void AdMobUnit::HandleAdClosed() {
    Logger::Log("Admob Ad Closed event received");
    SucceedInterstitial();
}

void AdMobUnit::HandleBannerClosed() {
    // The banner's page closing ends a banner view; counting it as an interstitial would report, count and
    // re-request an interstitial that was never shown.
    Logger::Log("Admob Ad Closed event received");
    SucceedBanner();
}

}  // namespace Vantor
