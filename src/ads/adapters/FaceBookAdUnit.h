// The Audience Network adapter: ads are objects made per request, given their handlers one by one and
// disposed of before the next of their kind. The SDK counts as started as soon as it is asked to start. A
// rewarded video pays only when it was watched to the end, once, at its close.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/adsdk/AudienceNetworkSdk.h"

namespace Vantor {

class FaceBookAdUnit : public AdUnit {
  public:
    static constexpr int BANNER_HEIGHT = 50;  // the SDK's banner size, in its units

    template <class F>
    void Fields(F&) {}

    void Initialize(AdUnitData d) override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestReward() override;
    void ShowBanner() override;
    void ShowInterstitial() override;
    void ShowReward() override;

    // The current ad objects, for tests; null when none is held.
    kolibri::adsdk::audience::AdView* Banner() { return bannerView.get(); }
    kolibri::adsdk::audience::InterstitialAd* Interstitial() { return instView.get(); }
    kolibri::adsdk::audience::RewardedVideoAd* Rewarded() { return rewardView.get(); }

  private:
    kolibri::adsdk::AdSandbox* Sandbox();
    void OnRewardClosed();

    std::unique_ptr<kolibri::adsdk::audience::AudienceNetworkAds> network;
    std::unique_ptr<kolibri::adsdk::audience::AdView> bannerView;
    std::unique_ptr<kolibri::adsdk::audience::InterstitialAd> instView;
    std::unique_ptr<kolibri::adsdk::audience::RewardedVideoAd> rewardView;
    bool rewardCompleted = false;  // the held rewarded video was watched to its end
};

}  // namespace Vantor
