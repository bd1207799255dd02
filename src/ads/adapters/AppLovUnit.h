// The AppLovin MAX adapter: starts the SDK with the entry's SDK key and turns MAX's SDK-wide callbacks,
// matched by ad unit id, into the reports of AdUnit. MAX keeps the ad objects; loads are confirmed by asking
// it whether the ad is ready.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/adsdk/MaxSdk.h"

namespace Vantor {

class AppLovUnit : public AdUnit {
  public:
    template <class F>
    void Fields(F&) {}

    void Initialize(AdUnitData d) override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestReward() override;
    void ShowBanner() override;
    void ShowInterstitial() override;
    void ShowReward() override;

    // The SDK this adapter drives, for tests; null before Initialize.
    kolibri::adsdk::max::MaxSdk* Sdk() { return sdk.get(); }

  private:
    void SubscribeBanner();
    void SubscribeInterstitial();
    void SubscribeRewarded();

    std::unique_ptr<kolibri::adsdk::max::MaxSdk> sdk;
    bool rewardDue = false;  // the rewarded ad on screen has not paid yet
};

}  // namespace Vantor
