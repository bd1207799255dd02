// The ironSource adapter: one agent without ad unit ids, started once per ad kind and counted as started at
// once; a rewarded request is answered from the SDK's rewarded-video availability. The application's pause
// is passed on to the SDK.
#pragma once

#include <cstdint>
#include <memory>

#include "ads/AdUnit.h"
#include "platform/adsdk/IronSourceSdk.h"

namespace Vantor {

class IronSourceUnit : public AdUnit {
  public:
    template <class F>
    void Fields(F&) {}

    void Initialize(AdUnitData d) override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestReward() override;
    void ShowBanner() override {}  // the SDK shows its banner as soon as it has loaded
    // Its banners go by the app key, with no unit of their own.
    bool HasBannerUnit() const override { return true; }
    void ShowInterstitial() override;
    void ShowReward() override;
    void OnDestroy() override;

    // The agent this adapter drives, for tests; null before Initialize.
    kolibri::adsdk::ironsource::IronSourceAgent* Sdk() { return agent.get(); }

  private:
    void SubscribeBanner();
    void SubscribeInterstitial();
    void SubscribeRewarded();

    std::unique_ptr<kolibri::adsdk::ironsource::IronSourceAgent> agent;
    std::uint64_t pauseTicket = 0;
    bool rewardOnScreen = false;  // a rewarded view was shown and has not closed
    bool rewardDue = false;       // ... and has not paid
};

}  // namespace Vantor
