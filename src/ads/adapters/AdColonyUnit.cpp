/*
 * Runs the AdColony SDK for one configuration entry and turns its events into the base class's
 * reports. Interstitial and rewarded ads share the same SDK request, show and events, so the zone
 * id decides which type an event belongs to. A loaded ad is kept in a field until it is shown and
 * closed, or until a new request replaces it. Requests do nothing before Initialize has created
 * the SDK object.
 */
#include "ads/adapters/AdColonyUnit.h"

#include <stdexcept>
#include <utility>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace adcolony = kolibri::adsdk::adcolony;

namespace {

// Every request goes without the SDK's popups before and after the ad.
constexpr adcolony::AdOptions REQUEST_OPTIONS{false, false};

adcolony::AppOptions StartOptions(bool testOnly) {
    adcolony::AppOptions options;
    options.orientation = adcolony::AdOrientationType::All;
    options.testMode = testOnly;
    options.SetPrivacyFrameworkRequired(adcolony::GDPR, true);
    options.SetPrivacyConsentString(adcolony::GDPR, "1");
    options.SetPrivacyFrameworkRequired(adcolony::CCPA, false);
    options.SetPrivacyConsentString(adcolony::CCPA, "0");
    options.SetPrivacyFrameworkRequired(adcolony::COPPA, true);
    return options;
}

}  // namespace

void AdColonyUnit::Initialize(AdUnitData d) {
    // Goes first: it fills unitData, which the Configure call below reads, and d is empty
    // afterwards.
    AdUnit::Initialize(std::move(d));
    kolibri::adsdk::AdSandbox* sandbox = GetEngine().Service<kolibri::adsdk::AdSandbox>();
    if (!sandbox) throw std::runtime_error("the AdColony SDK is not available");
    sdk = std::make_unique<adcolony::Ads>(*sandbox);
    // Handlers are attached before Configure, so that the completion event, which marks the
    // adapter as loaded, cannot arrive unheard.
    Subscribe();
    sdk->Configure(unitData.app, StartOptions(unitData.testOnly),
                   {unitData.banner, unitData.interstitial, unitData.reward});
}

// Each handler captures this, so each needs Guarded: without it a handler could run on the SDK's
// thread, where the hooks assert, or after the adapter is gone.
void AdColonyUnit::Subscribe() {
    adcolony::Events& e = sdk->events;
    e.OnConfigurationCompleted += Guarded([this](const std::vector<std::string>&) {
        Logger::Log("AdColony initialization complete.");
        SetLoaded(true);
    });
    e.OnRequestInterstitial += Guarded([this](const adcolony::AdPtr& ad) { OnReceived(ad); });
    e.OnExpiring += Guarded([this](const adcolony::AdPtr& ad) {
        Logger::Log("AdColony Interstitial ad is expiring, requesting new one...");
        sdk->RequestInterstitialAd(ad->zoneId, nullptr);
    });
    e.OnRequestInterstitialFailedWithZone += Guarded([this](const std::string& zone) {
        Logger::Log("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: " + zone);
        if (zone == unitData.reward)
            FailReward();
        else
            FailInterstitial();
    });
    e.OnOpened += Guarded([this](const adcolony::AdPtr& ad) {
        if (ad->zoneId == rewardAdUnit) Opened(AdTypes::Reward);
        if (ad->zoneId == instAdUnit) Opened(AdTypes::Interstitial);
    });
    e.OnClosed += Guarded([this](const adcolony::AdPtr& ad) { OnClosed(ad); });
    e.OnRewardGranted += Guarded([this](const std::string& zone, bool success, const std::string& name,
                                        int amount) { OnRewardGranted(zone, success, name, amount); });
    e.OnAdViewLoaded += Guarded([this](const adcolony::ViewPtr& view) {
        Logger::Log("AdColony ad has been loaded");
        // Stored before the ready report, so that a banner reported as ready can be shown at once.
        adView = view;
        ReadyBanner();
    });
    e.OnAdViewFailedToLoad += Guarded([this](const adcolony::ViewPtr&) {
        Logger::Log("AdColony Banner ad failed to load-> ");
        FailBanner();
    });
}

// The ad is stored before its flag is raised, because ShowInterstitial and ShowReward need the
// held ad and not just the flag.
void AdColonyUnit::OnReceived(const adcolony::AdPtr& ad) {
    Logger::Log("AdColony Interstitial ad received");
    if (ad->zoneId == instAdUnit) {
        instView = ad;
        ReadyInterstitial();
    }
    if (ad->zoneId == rewardAdUnit) {
        rewardView = ad;
        ReadyReward();
    }
}

void AdColonyUnit::OnClosed(const adcolony::AdPtr& ad) {
    Logger::Log("AdColony Interstitial ad has been closed");
    // Only the close of the ad this adapter holds ends a view: a repeated close must not destroy the next ad.
    // The field is cleared before the report: the manager may request the next ad from inside it.
    if (ad->zoneId == unitData.reward && ad == rewardView) {
        // Example: ad A closes and rewardView becomes null while shown keeps A. If SucceedReward
        // leads to RequestReward, that finds no ad to destroy and a new one can be loaded; A is
        // then destroyed once, below. Were rewardView still set, RequestReward would destroy A
        // first and the call below would do it again.
        const adcolony::AdPtr shown = std::exchange(rewardView, nullptr);
        SucceedReward();
        shown->DestroyAd();
    }
    if (ad->zoneId == unitData.interstitial && ad == instView) {
        const adcolony::AdPtr shown = std::exchange(instView, nullptr);
        SucceedInterstitial();
        shown->DestroyAd();
    }
}

void AdColonyUnit::OnRewardGranted(const std::string& zone, bool success, const std::string& name,
                                   int amount) {
    // Only a successful grant for the rewarded zone counts. The view is not ended here: rewardView
    // stays set until OnClosed, so the grant and the close are reported separately.
    if (zone != unitData.reward || !success) return;
    Logger::Log("AdColony.Ads.OnRewardGranted called");
    Logger::Log("\tzoneId: " + zone);
    Logger::Log("\tsuccess: True");
    Logger::Log("\tname: " + name);
    Logger::Log("\tamount: " + std::to_string(amount));
    GrandReward();
}

// Destroys the previous view before asking for another. From here until OnAdViewLoaded stores the
// new one, adView is null and ShowBanner has nothing to show.
void AdColonyUnit::RequestBanner() {
    if (!sdk) return;
    if (adView) adView->DestroyAdView();
    adView.reset();
    sdk->RequestAdView(unitData.banner, adcolony::AdSize::Banner, adcolony::AdPosition::Bottom,
                       &REQUEST_OPTIONS);
}

void AdColonyUnit::RequestInterstitial() {
    if (!sdk) return;
    // Reached with an ad still held only if it was not closed, for instance loaded but never
    // shown; after a close OnClosed has already emptied the field.
    if (instView) instView->DestroyAd();
    instView.reset();
    sdk->RequestInterstitialAd(unitData.interstitial, &REQUEST_OPTIONS);
}

void AdColonyUnit::RequestReward() {
    if (!sdk) return;
    if (rewardView) rewardView->DestroyAd();
    rewardView.reset();
    // A rewarded ad is requested through the interstitial call too; the reward zone is what sets
    // it apart, and OnReceived sorts the result by that zone.
    sdk->RequestInterstitialAd(unitData.reward, &REQUEST_OPTIONS);
}

void AdColonyUnit::ShowBanner() {
    if (adView) adView->ShowAdView();
}

// The SDK tells a show that cannot happen only by its result: reported at once, or the player would wait
// under the overlay for the watchdog.
void AdColonyUnit::ShowInterstitial() {
    // The ad stays in instView after a successful show, because OnClosed compares the closed ad
    // with it to recognise the end of the view.
    if (sdk && instView && sdk->ShowAd(instView)) return;
    Logger::Log("AdColony Interstitial ad could not be shown");
    FailInterstitial();
}

void AdColonyUnit::ShowReward() {
    if (sdk && rewardView && sdk->ShowAd(rewardView)) return;
    Logger::Log("AdColony Rewarded ad could not be shown");
    // Unlike the SDK's events, which Guarded puts off to a later frame, this report reaches the
    // manager before ShowReward returns, so the manager's code must expect a failure inside its
    // own show call.
    FailReward();
}

}  // namespace Vantor
