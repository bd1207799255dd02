// Stand-in for the ironSource SDK on the ad sandbox. One agent drives everything, with no ad unit ids: it is
// started once per ad kind, keeps its banner, interstitial and rewarded video itself, loads rewarded videos
// by itself (telling their availability), and hears the application's pause. Events are SDK-wide.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/SdkEvent.h"

namespace kolibri::adsdk::ironsource {

inline constexpr const char* NETWORK = "ironSource";
// The SDK's own placements, which stand in for ad unit ids.
inline constexpr const char* BANNER_PLACEMENT = "DefaultBanner";
inline constexpr const char* INTERSTITIAL_PLACEMENT = "DefaultInterstitial";
inline constexpr const char* REWARDED_PLACEMENT = "DefaultRewardedVideo";

enum class AdUnit { RewardedVideo, Interstitial, Banner };

struct IronSourceError {
    int code = 0;
    std::string description;
};

struct Placement {
    std::string placementName = REWARDED_PLACEMENT;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerSize { Banner, Large, Rectangle };
enum class BannerPosition { Top, Bottom };

struct Events {
    SdkEvent<> onSdkInitializationCompletedEvent;

    SdkEvent<> onBannerAdLoadedEvent;
    SdkEvent<const IronSourceError&> onBannerAdLoadFailedEvent;
    SdkEvent<> onBannerAdClickedEvent;
    SdkEvent<> onBannerAdScreenPresentedEvent;
    SdkEvent<> onBannerAdScreenDismissedEvent;
    SdkEvent<> onBannerAdLeftApplicationEvent;

    SdkEvent<> onInterstitialAdReadyEvent;
    SdkEvent<const IronSourceError&> onInterstitialAdLoadFailedEvent;
    SdkEvent<> onInterstitialAdShowSucceededEvent;
    SdkEvent<const IronSourceError&> onInterstitialAdShowFailedEvent;
    SdkEvent<> onInterstitialAdClickedEvent;
    SdkEvent<> onInterstitialAdOpenedEvent;
    SdkEvent<> onInterstitialAdClosedEvent;

    SdkEvent<> onRewardedVideoAdOpenedEvent;
    SdkEvent<> onRewardedVideoAdClosedEvent;
    SdkEvent<bool> onRewardedVideoAvailabilityChangedEvent;
    SdkEvent<const IronSourceError&> onRewardedVideoAdShowFailedEvent;
    SdkEvent<const Placement&> onRewardedVideoAdRewardedEvent;
    SdkEvent<const Placement&> onRewardedVideoAdClickedEvent;
};

class IronSourceAgent {
    struct State;
    std::shared_ptr<State> state;

  public:
    explicit IronSourceAgent(AdSandbox& sandbox);
    ~IronSourceAgent();
    IronSourceAgent(const IronSourceAgent&) = delete;
    IronSourceAgent& operator=(const IronSourceAgent&) = delete;

    Events& events;

    // Starts the SDK for one ad kind. The first start brings the SDK up (onSdkInitializationCompletedEvent);
    // once up, the rewarded-video kind loads a video by itself.
    void init(const std::string& appKey, AdUnit adUnit);
    // Every start so far, in order, for checks.
    const std::vector<std::pair<std::string, AdUnit>>& InitCalls() const;

    void onApplicationPause(bool paused);
    bool Paused() const;

    // A loaded banner shows at once, until destroyed.
    void loadBanner(BannerSize size, BannerPosition position);
    void destroyBanner();
    bool HasBanner() const;

    void loadInterstitial();
    bool isInterstitialReady() const;
    void showInterstitial();

    bool isRewardedVideoAvailable() const;
    // Loads a video now unless one is loaded or loading.
    void loadRewardedVideo();
    void showRewardedVideo();
};

}  // namespace kolibri::adsdk::ironsource
