// The AdColony adapter: the SDK is configured with the app id, the privacy options and the three zone ids;
// rewarded ads are interstitial-type ads of the reward zone, told apart from interstitials only by their
// zone. The adapter holds the last loaded ad of each kind and requests anew for an ad that is expiring.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/adsdk/AdColonySdk.h"

namespace Vantor {

class AdColonyUnit : public AdUnit {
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
    kolibri::adsdk::adcolony::Ads* Sdk() { return sdk.get(); }
    bool HoldsInterstitial() const { return instView != nullptr; }
    bool HoldsReward() const { return rewardView != nullptr; }

  private:
    void Subscribe();
    void OnReceived(const kolibri::adsdk::adcolony::AdPtr& ad);
    void OnClosed(const kolibri::adsdk::adcolony::AdPtr& ad);
    void OnRewardGranted(const std::string& zone, bool success, const std::string& name, int amount);

    std::unique_ptr<kolibri::adsdk::adcolony::Ads> sdk;
    kolibri::adsdk::adcolony::ViewPtr adView;
    kolibri::adsdk::adcolony::AdPtr instView;
    kolibri::adsdk::adcolony::AdPtr rewardView;
};

}  // namespace Vantor
