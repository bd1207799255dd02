/*
 * Runs Audience Network ads as objects owned by the adapter, one per kind. A request disposes of
 * the held object, builds a new one, assigns its handlers, stores it and starts the load.
 * Interstitials and rewarded videos are let go again when they close, so their pointers also tell
 * whether an ad is still held. The flag rewardCompleted carries the end of a video over to its
 * close, where the reward is decided.
 */
#include "ads/adapters/FaceBookAdUnit.h"

#include <stdexcept>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace audience = kolibri::adsdk::audience;

namespace {

// Dispose is called before the object is destroyed, and the pointer is left empty. An empty
// pointer passes through unchanged, so callers need not check first.
template <class Ad>
void DisposeOf(std::unique_ptr<Ad>& ad) {
    if (ad) ad->Dispose();
    ad.reset();
}

}  // namespace

kolibri::adsdk::AdSandbox* FaceBookAdUnit::Sandbox() {
    return GetEngine().Service<kolibri::adsdk::AdSandbox>();
}

void FaceBookAdUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) throw std::runtime_error("the Audience Network SDK is not available");
    Logger::Log("FB Network initialized...");
    network = std::make_unique<audience::AudienceNetworkAds>(*sandbox);
    network->Initialize();
    // No callback is awaited: the unit is marked loaded as soon as Initialize returns.
    SetLoaded(true);
}

void FaceBookAdUnit::RequestBanner() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    DisposeOf(bannerView);
    auto ad = std::make_unique<audience::AdView>(*sandbox, bannerAdUnit, audience::AdSize::BANNER_HEIGHT_50);
    ad->Register(GetObject());
    ad->AdViewDidLoad = Guarded([this] {
        Logger::Log("FB Banner loaded.");
        ReadyBanner();
    });
    ad->AdViewDidFailWithError = Guarded([this](const std::string& error) {
        Logger::Log("FB Banner failed to load with error: " + error);
        FailBanner();
    });
    // The logged impression is what counts as a completed banner view; a click is only logged.
    ad->AdViewWillLogImpression = Guarded([this] {
        Logger::Log("FB Banner logged impression.");
        SucceedBanner();
    });
    ad->AdViewDidClick = Guarded([] { Logger::Log("FB Banner clicked."); });
    bannerView = std::move(ad);
    bannerView->LoadAd();
}

void FaceBookAdUnit::RequestInterstitial() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    DisposeOf(instView);
    auto ad = std::make_unique<audience::InterstitialAd>(*sandbox, instAdUnit);
    ad->Register(GetObject());
    ad->InterstitialAdDidLoad = Guarded([this] {
        Logger::Log("FB Interstitial ad loaded.");
        ReadyInterstitial();
    });
    ad->InterstitialAdDidFailWithError = Guarded([this](const std::string& error) {
        Logger::Log("FB Interstitial ad failed to load with error: " + error);
        FailInterstitial();
    });
    // The impression serves as the sign that the ad is on screen.
    ad->InterstitialAdWillLogImpression = Guarded([this] {
        Logger::Log("FB Interstitial ad logged impression.");
        Opened(AdTypes::Interstitial);
    });
    ad->InterstitialAdDidClick = Guarded([] { Logger::Log("FB Interstitial ad clicked."); });
    ad->InterstitialAdDidClose = Guarded([this] {
        Logger::Log("FB Interstitial ad did close.");
        // Disposed of before the report: should the report lead to a new request, disposing
        // afterwards would destroy the ad just requested.
        DisposeOf(instView);
        SucceedInterstitial();
    });
    instView = std::move(ad);
    instView->LoadAd();
}

void FaceBookAdUnit::RequestReward() {
    kolibri::adsdk::AdSandbox* sandbox = Sandbox();
    if (!sandbox) return;
    DisposeOf(rewardView);
    // Belongs to the video held, so it starts again with each one. Otherwise a video watched to
    // its end but replaced before its close would let the next one pay unwatched.
    rewardCompleted = false;
    auto ad = std::make_unique<audience::RewardedVideoAd>(*sandbox, rewardAdUnit);
    ad->Register(GetObject());
    ad->RewardedVideoAdDidLoad = Guarded([this] {
        Logger::Log("FB RewardedVideo ad loaded.");
        ReadyReward();
    });
    ad->RewardedVideoAdDidFailWithError = Guarded([this](const std::string& error) {
        Logger::Log("FB RewardedVideo ad failed to load with error: " + error);
        FailReward();
    });
    ad->RewardedVideoAdWillLogImpression = Guarded([this] {
        Logger::Log("FB RewardedVideo ad logged impression.");
        Opened(AdTypes::Reward);
    });
    ad->RewardedVideoAdDidClick = Guarded([] { Logger::Log("FB RewardedVideo ad clicked."); });
    // Only notes that the end was reached; nothing is granted until the close.
    ad->RewardedVideoAdComplete = Guarded([this] {
        Logger::Log("FB RewardedVideo ad completed.");
        rewardCompleted = true;
    });
    ad->RewardedVideoAdDidClose = Guarded([this] { OnRewardClosed(); });
    // Stored before the load starts, because OnRewardClosed takes an empty rewardView to mean that
    // nothing is held.
    rewardView = std::move(ad);
    rewardView->LoadAd();
}

void FaceBookAdUnit::OnRewardClosed() {
    Logger::Log("FB Rewarded video ad did close.");
    // A second close finds nothing held and grants nothing; a video closed before its end earns nothing.
    if (!rewardView) return;
    DisposeOf(rewardView);
    // The exchange reads the flag and clears it in one step, before GrandReward runs. Watched to
    // the end: true is read, so the grant and then the success are reported. Closed early: false
    // is read, and only SucceedReward follows.
    if (std::exchange(rewardCompleted, false)) GrandReward();
    SucceedReward();
}

void FaceBookAdUnit::ShowBanner() {
    if (!bannerView) return;
    // Its top edge one banner height above the bottom of the screen, in the SDK's units.
    const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
    // Convert brings the screen height into the SDK's units before the banner height is taken off:
    // a converted height of 800 puts the top edge at 750.
    bannerView->Show(audience::AdUtility::Convert(screen.y, screen.x) - BANNER_HEIGHT);
}

// A show the SDK refuses (no ad object, or one not loaded) is told only by its result: reported at once.
void FaceBookAdUnit::ShowInterstitial() {
    // The null check comes first, so a missing ad and a refused show both fall through to the
    // failure report. An accepted show returns here, and its outcome arrives through the handlers.
    if (instView && instView->Show()) return;
    Logger::Log("FB Interstitial ad could not be shown.");
    FailInterstitial();
}

void FaceBookAdUnit::ShowReward() {
    // A refusal leaves rewardView and rewardCompleted untouched; the next request clears both.
    if (rewardView && rewardView->Show()) return;
    Logger::Log("FB RewardedVideo ad could not be shown.");
    FailReward();
}

}  // namespace Vantor
