#include "ads/adapters/IronSourceUnit.h"

#include <stdexcept>

#include "backend/Logger.h"
#include "platform/app/AppPause.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace is = kolibri::adsdk::ironsource;

void IronSourceUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    kolibri::adsdk::AdSandbox* sandbox = GetEngine().Service<kolibri::adsdk::AdSandbox>();
    if (!sandbox) throw std::runtime_error("the ironSource SDK is not available");
    Logger::Log("Initializing IronSource -> " + unitData.app);
    agent = std::make_unique<is::IronSourceAgent>(*sandbox);
    agent->init(unitData.app, is::AdUnit::RewardedVideo);
    agent->init(unitData.app, is::AdUnit::Interstitial);
    agent->init(unitData.app, is::AdUnit::Banner);
    SetLoaded(true);
    agent->events.onSdkInitializationCompletedEvent += Guarded([this] {
        Logger::Log("IronSoruce Ads initialization complete.");
        SetLoaded(true);
    });
    SubscribeBanner();
    SubscribeInterstitial();
    SubscribeRewarded();
    if (auto* pause = GetEngine().Service<kolibri::AppPause>())
        pauseTicket =
            pause->Subscribe(WhileAlive([this](bool paused) { agent->onApplicationPause(paused); }));
}

// The pause handler uses this component and its agent, so it must be unsubscribed before they go;
// otherwise a later pause would call into a destroyed object.
void IronSourceUnit::OnDestroy() {
    if (auto* pause = GetEngine().Service<kolibri::AppPause>(); pause && pauseTicket)
        pause->Unsubscribe(pauseTicket);
}

void IronSourceUnit::SubscribeBanner() {
    is::Events& e = agent->events;
    e.onBannerAdLoadedEvent += Guarded([this] {
        Logger::Log("IronSource banner loaded");
        ReadyBanner();
    });
    e.onBannerAdLoadFailedEvent += Guarded([this](const is::IronSourceError&) {
        Logger::Log("IronSource banner failed to load banner");
        FailBanner();
    });
    e.onBannerAdClickedEvent += Guarded([] { Logger::Log("IronSource banner click event"); });
    e.onBannerAdScreenPresentedEvent += Guarded([] { Logger::Log("IronSource banner screen presented"); });
    e.onBannerAdScreenDismissedEvent +=
        Guarded([] { Logger::Log("IronSource banner screen dismissed event"); });
    e.onBannerAdLeftApplicationEvent +=
        Guarded([] { Logger::Log("IronSource banner application left event"); });
}

void IronSourceUnit::SubscribeInterstitial() {
    is::Events& e = agent->events;
    e.onInterstitialAdReadyEvent += Guarded([this] {
        Logger::Log("IronSource interstitial ad ready event");
        ReadyInterstitial();
    });
    e.onInterstitialAdLoadFailedEvent += Guarded([this](const is::IronSourceError&) {
        Logger::Log("IronSource interstitial loaded fail");
        FailInterstitial();
    });
    e.onInterstitialAdShowSucceededEvent +=
        Guarded([] { Logger::Log("IronSource interstitial successfully shown"); });
    e.onInterstitialAdShowFailedEvent += Guarded([this](const is::IronSourceError&) {
        Logger::Log("IronSource interstitial ad show failed");
        FailInterstitial();
    });
    e.onInterstitialAdClickedEvent += Guarded([] { Logger::Log("IronSource interstitial click event"); });
    e.onInterstitialAdOpenedEvent += Guarded([this] {
        Logger::Log("IronSource interstitial open event");
        Opened(AdTypes::Interstitial);
    });
    e.onInterstitialAdClosedEvent += Guarded([this] {
        Logger::Log("IronSource interstitial ad close event");
        SucceedInterstitial();
    });
}

void IronSourceUnit::SubscribeRewarded() {
    is::Events& e = agent->events;
    e.onRewardedVideoAdOpenedEvent += Guarded([this] {
        Logger::Log("IS reward ad open event");
        Opened(AdTypes::Reward);
    });
    // The close ends the view; the reward event pays it. Each counts once for the view on screen.
    e.onRewardedVideoAdClosedEvent += Guarded([this] {
        Logger::Log("IS reward ad closed event");
        if (!rewardOnScreen) return;
        rewardOnScreen = false;
        SucceedReward();
    });
    e.onRewardedVideoAvailabilityChangedEvent += Guarded([this](bool available) {
        if (!available) return Logger::Log("IS reward ad unavailable event");
        Logger::Log("IS reward ad available");
        // Ready only: a request that found no video marked this network failed, and only the manager's
        // resets put it back in the rotation.
        ReadyReward();
    });
    e.onRewardedVideoAdShowFailedEvent += Guarded([this](const is::IronSourceError& error) {
        Logger::Log("IS reward ad failed to show -> " + error.description);
        // Reported, or the player would wait under the overlay for a video that never comes.
        rewardOnScreen = rewardDue = false;
        FailReward();
    });
    e.onRewardedVideoAdRewardedEvent += Guarded([this](const is::Placement&) {
        Logger::Log("IS reward ad reward granted event");
        if (!rewardDue) return;
        rewardDue = false;
        GrandReward();
    });
    e.onRewardedVideoAdClickedEvent +=
        Guarded([](const is::Placement&) { Logger::Log("IS reward ad clicked event"); });
}

void IronSourceUnit::RequestBanner() {
    if (!agent) return;
    // The previous banner is removed before the next is loaded, so a repeated request does not
    // leave the old one in place.
    agent->destroyBanner();
    agent->loadBanner(is::BannerSize::Banner, is::BannerPosition::Bottom);
}

void IronSourceUnit::RequestInterstitial() {
    if (agent) agent->loadInterstitial();
}

// Either branch answers during the call: ready when a video is waiting, failed when one must still
// be loaded. The caller is not left waiting for the load.
void IronSourceUnit::RequestReward() {
    if (!agent) return;
    if (agent->isRewardedVideoAvailable()) return ReadyReward();
    // The SDK goes on loading; its "available" event still makes this network ready later.
    agent->loadRewardedVideo();
    FailReward();
}

void IronSourceUnit::ShowInterstitial() {
    if (agent) agent->showInterstitial();
}

void IronSourceUnit::ShowReward() {
    if (!agent) return;
    // Set before the SDK call, because an event raised during it would find the flags false and be
    // ignored. Setting both also discards a reward left unpaid by an earlier view.
    rewardOnScreen = rewardDue = true;
    agent->showRewardedVideo();
}

}  // namespace Vantor
