// The AdMob adapter: starts the SDK without a key, loads and shows banners (320 by 50 at the bottom),
// interstitials and rewarded ads for its unit ids (the public test ids when the entry is test-only) and turns
// the SDK's events into the reports of AdUnit.
#pragma once

#include <memory>
#include <string>

#include "ads/AdUnit.h"
#include "platform/adsdk/AdMobSdk.h"

namespace Vantor {

class AdMobUnit : public AdUnit {
  public:
    static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_REWARDED_ID = "ca-app-pub-3940256099942544/5224354917";

    template <class F>
    void Fields(F&) {}

    void Initialize(AdUnitData d) override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestReward() override;
    void ShowBanner() override;
    void ShowInterstitial() override;
    void ShowReward() override;

    // The ids the adapter requests with, for tests and the control panel.
    const std::string& BannerId() const { return bannerAdUnit; }
    const std::string& InterstitialId() const { return instAdUnit; }
    const std::string& RewardId() const { return rewardAdUnit; }

  private:
    kolibri::adsdk::AdSandbox* Sandbox();
    void HandleAdClosed();
    void HandleBannerClosed();

    std::unique_ptr<kolibri::adsdk::admob::MobileAds> mobileAds;
    std::unique_ptr<kolibri::adsdk::admob::BannerView> bannerView;
    std::unique_ptr<kolibri::adsdk::admob::InterstitialAd> interstitial;
    std::unique_ptr<kolibri::adsdk::admob::RewardedAd> rewardedAd;
};

}  // namespace Vantor
