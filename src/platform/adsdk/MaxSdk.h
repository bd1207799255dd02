// Stand-in for the AppLovin MAX SDK on the ad sandbox. MAX keeps the ad objects itself, addressed by ad unit
// id, and reports every banner, interstitial and rewarded ad through SDK-wide callbacks that name the id;
// whether a full-screen ad can be shown is asked with IsInterstitialReady / IsRewardedAdReady.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/SdkEvent.h"

namespace kolibri::adsdk::max {

inline constexpr const char* NETWORK = "AppLovin";

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "AppLovin";
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

using AdEvent = SdkEvent<const std::string&, const AdInfo&>;
using ErrorEvent = SdkEvent<const std::string&, const ErrorInfo&>;
using DisplayErrorEvent = SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&>;

struct BannerCallbacks {
    AdEvent OnAdLoadedEvent;
    ErrorEvent OnAdLoadFailedEvent;
    AdEvent OnAdClickedEvent;
    AdEvent OnAdRevenuePaidEvent;  // the banner was seen: its impression earned revenue
    AdEvent OnAdExpandedEvent;     // tapped: its page covers the game
    AdEvent OnAdCollapsedEvent;    // the page was closed
};

struct InterstitialCallbacks {
    AdEvent OnAdLoadedEvent;
    ErrorEvent OnAdLoadFailedEvent;
    AdEvent OnAdDisplayedEvent;
    DisplayErrorEvent OnAdDisplayFailedEvent;
    AdEvent OnAdClickedEvent;
    AdEvent OnAdHiddenEvent;
};

struct RewardedCallbacks {
    AdEvent OnAdLoadedEvent;
    ErrorEvent OnAdLoadFailedEvent;
    AdEvent OnAdDisplayedEvent;
    DisplayErrorEvent OnAdDisplayFailedEvent;
    AdEvent OnAdClickedEvent;
    AdEvent OnAdRevenuePaidEvent;
    AdEvent OnAdHiddenEvent;
    SdkEvent<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

class MaxSdk {
    struct Channels {
        SdkEvent<const SdkConfiguration&> initialized;
        BannerCallbacks banner;
        InterstitialCallbacks interstitial;
        RewardedCallbacks rewarded;
    };
    std::shared_ptr<Channels> channels = std::make_shared<Channels>();

  public:
    explicit MaxSdk(AdSandbox& sandbox) : sandbox(sandbox) {}
    MaxSdk(const MaxSdk&) = delete;
    MaxSdk& operator=(const MaxSdk&) = delete;

    SdkEvent<const SdkConfiguration&>& OnSdkInitializedEvent = channels->initialized;
    BannerCallbacks& Banner = channels->banner;
    InterstitialCallbacks& Interstitial = channels->interstitial;
    RewardedCallbacks& Rewarded = channels->rewarded;

    void SetSdkKey(const std::string& key) { sdkKey = key; }
    const std::string& SdkKey() const { return sdkKey; }
    // Starts the SDK; OnSdkInitializedEvent tells how it went. Without a key it never starts.
    void InitializeSdk();

    // A banner is created and loaded in one call; creating it again for the same id replaces it.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                          const std::string& customData = "");

    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "");

  private:
    struct BannerSlot {
        SandboxAd ad;
        BannerPosition position = BannerPosition::BottomCenter;
        bool whiteBackground = false;
    };
    SandboxAd& AdFor(std::map<std::string, SandboxAd>& ads, AdFormat format, const std::string& adUnitId);
    void Load(std::map<std::string, SandboxAd>& ads, AdFormat format, const std::string& adUnitId);

    AdSandbox& sandbox;
    std::string sdkKey;
    std::map<std::string, BannerSlot> banners;
    std::map<std::string, SandboxAd> interstitials;
    std::map<std::string, SandboxAd> rewardedAds;
};

}  // namespace kolibri::adsdk::max
