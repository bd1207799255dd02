/*
 * Connects AdUnit to AppLovin MAX, whose callbacks belong to the SDK object and not to single ads.
 * Initialize creates that object, starts it and subscribes to its events once; requests and shows
 * afterwards only pass an ad unit id to it. Outcomes come back through the subscribed handlers,
 * which compare the id, or ask the SDK about this adapter's own unit, where the report depends on
 * it. The flag rewardDue links ShowReward with the reward event, so that one show pays at most
 * once.
 */
#include "ads/adapters/AppLovUnit.h"

#include <stdexcept>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace max = kolibri::adsdk::max;

void AppLovUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    kolibri::adsdk::AdSandbox* sandbox = GetEngine().Service<kolibri::adsdk::AdSandbox>();
    if (!sandbox) throw std::runtime_error("the AppLovin MAX SDK is not available");
    sdk = std::make_unique<max::MaxSdk>(*sandbox);
    // The handler and the key must be in place before InitializeSdk, which starts the work they
    // serve. The unit counts as loaded only if the configuration says so; a failed start sets it
    // to not loaded.
    sdk->OnSdkInitializedEvent += Guarded([this](const max::SdkConfiguration& config) {
        Logger::Log(config.isSuccessfullyInitialized ? "AppLoving initialization completed."
                                                     : "AppLoving initialization failed.");
        SetLoaded(config.isSuccessfullyInitialized);
    });
    sdk->SetSdkKey(unitData.app);
    sdk->InitializeSdk();
    // Each of these must run once per SDK object: += adds a handler, so subscribing again would
    // repeat the reports. A new Initialize makes a new object and so starts with none of the
    // earlier handlers.
    SubscribeBanner();
    SubscribeInterstitial();
    SubscribeRewarded();
}

void AppLovUnit::SubscribeBanner() {
    max::BannerCallbacks& banner = sdk->Banner;
    banner.OnAdLoadedEvent += Guarded([this](const std::string& id, const max::AdInfo&) {
        Logger::Log("AppLoving banner loaded-> " + id);
        // The callback is shared by the banners of the SDK object, so an event for another id is
        // logged and goes no further.
        if (id == bannerAdUnit) ReadyBanner();
    });
    banner.OnAdLoadFailedEvent += Guarded([this](const std::string& id, const max::ErrorInfo& e) {
        Logger::Log("AppLoving banner loading failed-> " + id + ", " + e.message);
        if (id == bannerAdUnit) FailBanner();
    });
    banner.OnAdClickedEvent += Guarded(
        [](const std::string&, const max::AdInfo&) { Logger::Log("AppLoving banner has been clicked"); });
    // The paid revenue event is what counts as a completed banner view here; loading or clicking a
    // banner does not.
    banner.OnAdRevenuePaidEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving banner app revenue paid event");
        SucceedBanner();
    });
    banner.OnAdExpandedEvent +=
        Guarded([](const std::string&, const max::AdInfo&) { Logger::Log("AppLoving banner expand event"); });
    banner.OnAdCollapsedEvent += Guarded(
        [](const std::string&, const max::AdInfo&) { Logger::Log("AppLoving banner collapse event"); });
}

void AppLovUnit::SubscribeInterstitial() {
    max::InterstitialCallbacks& inst = sdk->Interstitial;
    inst.OnAdLoadedEvent += Guarded([this](const std::string& id, const max::AdInfo&) {
        Logger::Log("AppLoving interstitial loaded event-> " + id);
        // The readiness of instAdUnit decides, not the id in the event: if MAX has no ad ready for
        // that unit, the load is logged but not reported.
        if (sdk->IsInterstitialReady(instAdUnit)) ReadyInterstitial();
    });
    inst.OnAdLoadFailedEvent += Guarded([this](const std::string& id, const max::ErrorInfo& e) {
        Logger::Log("AppLoving interstitial failed to load-> " + id + ", " + e.message);
        if (id == instAdUnit) FailInterstitial();
    });
    // Tells AdUnit that the ad is on screen; the view is reported as finished only when the ad is
    // hidden.
    inst.OnAdDisplayedEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving interstitial display event");
        Opened(AdTypes::Interstitial);
    });
    inst.OnAdDisplayFailedEvent +=
        Guarded([this](const std::string& id, const max::ErrorInfo& e, const max::AdInfo&) {
            Logger::Log("AppLoving interstitial failed to display event-> " + id + ", " + e.message);
            // Reported, or the player would wait under the overlay for an ad that never comes.
            if (id == instAdUnit) FailInterstitial();
        });
    inst.OnAdClickedEvent += Guarded(
        [](const std::string&, const max::AdInfo&) { Logger::Log("AppLoving interstitial clicked event"); });
    inst.OnAdHiddenEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving interstitial was hidden");
        SucceedInterstitial();
    });
}

void AppLovUnit::SubscribeRewarded() {
    max::RewardedCallbacks& rewarded = sdk->Rewarded;
    rewarded.OnAdLoadedEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving reward ad has been loaded");
        // As with interstitials, the SDK is asked about rewardAdUnit, so an event alone does not
        // make the reward ready.
        if (sdk->IsRewardedAdReady(rewardAdUnit)) ReadyReward();
    });
    rewarded.OnAdLoadFailedEvent += Guarded([this](const std::string& id, const max::ErrorInfo& e) {
        Logger::Log("AppLoving reward ad failed to load-> " + id + ", " + e.message);
        if (id == rewardAdUnit) FailReward();
    });
    rewarded.OnAdDisplayedEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving reward ad is displaying");
        Opened(AdTypes::Reward);
    });
    rewarded.OnAdDisplayFailedEvent +=
        Guarded([this](const std::string& id, const max::ErrorInfo& e, const max::AdInfo&) {
            Logger::Log("AppLoving reward ad failed to display-> " + id + ", " + e.message);
            if (id != rewardAdUnit) return;
            // The show came to nothing, so its claim to a reward is withdrawn before the failure
            // is reported; a late reward event then pays nothing.
            rewardDue = false;
            FailReward();
        });
    rewarded.OnAdClickedEvent += Guarded(
        [](const std::string&, const max::AdInfo&) { Logger::Log("AppLoving reward ad was clicked"); });
    rewarded.OnAdRevenuePaidEvent += Guarded([](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving reward ad revenue paid event");
    });
    // Closing is not earning: only the SDK's reward event pays, and only once for the view on screen.
    rewarded.OnAdHiddenEvent += Guarded([this](const std::string&, const max::AdInfo&) {
        Logger::Log("AppLoving reward ad was hidden");
        SucceedReward();
    });
    rewarded.OnAdReceivedRewardEvent +=
        Guarded([this](const std::string& id, const max::Reward&, const max::AdInfo&) {
            Logger::Log("AppLoving reward receive reward event-> " + id);
            // Traced for one show: ShowReward sets rewardDue to true, the first event for this
            // unit clears it and grants, and a second event finds it false and returns. It is
            // cleared before GrandReward, so nothing that call sets off can pay for the same view
            // again.
            if (id != rewardAdUnit || !rewardDue) return;
            rewardDue = false;
            GrandReward();
        });
}

void AppLovUnit::RequestBanner() {
    if (sdk) sdk->CreateBanner(bannerAdUnit, max::BannerPosition::BottomCenter);
}

void AppLovUnit::RequestInterstitial() {
    // No handler is attached here, unlike in adapters with one object per ad: the subscriptions
    // from Initialize serve every load. Before Initialize there is no SDK object and the request
    // does nothing.
    if (sdk) sdk->LoadInterstitial(instAdUnit);
}

void AppLovUnit::RequestReward() {
    if (sdk) sdk->LoadRewardedAd(rewardAdUnit);
}

void AppLovUnit::ShowBanner() {
    if (!sdk) return;
    // Opaque white behind the banner, set anew before each show.
    sdk->SetBannerBackgroundColor(bannerAdUnit, max::Color{1.0f, 1.0f, 1.0f, 1.0f});
    sdk->ShowBanner(bannerAdUnit);
}

void AppLovUnit::ShowInterstitial() {
    if (sdk) sdk->ShowInterstitial(instAdUnit, "", "");
}

void AppLovUnit::ShowReward() {
    if (!sdk) return;
    // Set before the show and not after it: a display failure handled during the call clears the
    // flag, and setting it afterwards would bring the claim back.
    rewardDue = true;
    sdk->ShowRewardedAd(rewardAdUnit, "", "");
}

}  // namespace Vantor
