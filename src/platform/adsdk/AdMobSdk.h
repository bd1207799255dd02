// Stand-in for the AdMob SDK on the ad sandbox: the calls and events the AdMob adapter uses. Ad objects
// are made for one ad unit id, load once with an ad request and report through their events; events reach
// the handlers at the start of a frame, on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/SdkEvent.h"

namespace kolibri::adsdk::admob {

inline constexpr const char* NETWORK = "AdMob";

struct AdRequest {};  // an empty default request: no targeting

struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    double amount = 0.0;
    std::string type;
};

struct InitializationStatus {
    bool ready = false;
};

class MobileAds {
  public:
    explicit MobileAds(AdSandbox& sandbox) : sandbox(sandbox) {}
    // `done` hears the start-up's end, whether or not every adapter inside the SDK started.
    void Initialize(std::function<void(const InitializationStatus&)> done);

  private:
    AdSandbox& sandbox;
};

// Events live apart from the ad object, so one that is replaced while on screen still reports its close.
class BannerView {
    struct Channels {
        SdkEvent<> loaded;
        SdkEvent<const AdError&> failedToLoad;
        SdkEvent<> opening;
        SdkEvent<> closed;
    };
    std::shared_ptr<Channels> channels = std::make_shared<Channels>();

  public:
    BannerView(AdSandbox& sandbox, const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    SdkEvent<>& OnAdLoaded = channels->loaded;
    SdkEvent<const AdError&>& OnAdFailedToLoad = channels->failedToLoad;
    SdkEvent<>& OnAdOpening = channels->opening;  // the user tapped it: its page covers the game
    SdkEvent<>& OnAdClosed = channels->closed;    // the page was closed

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    const std::string& AdUnitId() const { return ad.UnitId(); }

  private:
    SandboxAd ad;
    AdSize size;
    AdPosition position;
};

class InterstitialAd {
    struct Channels {
        SdkEvent<> loaded;
        SdkEvent<const AdError&> failedToLoad;
        SdkEvent<> opening;
        SdkEvent<> closed;
    };
    std::shared_ptr<Channels> channels = std::make_shared<Channels>();

  public:
    InterstitialAd(AdSandbox& sandbox, const std::string& adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    SdkEvent<>& OnAdLoaded = channels->loaded;
    SdkEvent<const AdError&>& OnAdFailedToLoad = channels->failedToLoad;
    SdkEvent<>& OnAdOpening = channels->opening;
    SdkEvent<>& OnAdClosed = channels->closed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return ad.IsLoaded(); }
    // A failure to show has no event of its own here; the ad simply does not appear.
    void Show();
    const std::string& AdUnitId() const { return ad.UnitId(); }

  private:
    SandboxAd ad;
};

class RewardedAd {
    struct Channels {
        SdkEvent<> loaded;
        SdkEvent<const AdError&> failedToLoad;
        SdkEvent<> opening;
        SdkEvent<const AdError&> failedToShow;
        SdkEvent<const Reward&> userEarnedReward;
        SdkEvent<> closed;
    };
    std::shared_ptr<Channels> channels = std::make_shared<Channels>();

  public:
    RewardedAd(AdSandbox& sandbox, const std::string& adUnitId);
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    SdkEvent<>& OnAdLoaded = channels->loaded;
    SdkEvent<const AdError&>& OnAdFailedToLoad = channels->failedToLoad;
    SdkEvent<>& OnAdOpening = channels->opening;
    SdkEvent<const AdError&>& OnAdFailedToShow = channels->failedToShow;
    SdkEvent<const Reward&>& OnUserEarnedReward = channels->userEarnedReward;
    SdkEvent<>& OnAdClosed = channels->closed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return ad.IsLoaded(); }
    void Show();
    const std::string& AdUnitId() const { return ad.UnitId(); }

  private:
    SandboxAd ad;
};

}  // namespace kolibri::adsdk::admob
