// Stand-in for the AdColony SDK on the ad sandbox. AdColony addresses ads by zone: the SDK is configured
// once with the app id, the app options (orientations, test mode, privacy frameworks) and every zone id, and
// hands out interstitial-type ads and banner views per zone. A rewarded ad is an interstitial-type ad of a
// rewarded zone; loaded ads can expire. Events are SDK-wide and carry the ad.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/SdkEvent.h"

namespace kolibri::adsdk::adcolony {

inline constexpr const char* NETWORK = "AdColony";
inline constexpr const char* GDPR = "GDPR";
inline constexpr const char* CCPA = "CCPA";
inline constexpr const char* COPPA = "COPPA";

enum class AdOrientationType { Portrait, Landscape, All };

struct AppOptions {
    AdOrientationType orientation = AdOrientationType::Portrait;
    bool testMode = false;
    std::map<std::string, bool> privacyRequired;
    std::map<std::string, std::string> privacyConsent;

    void SetPrivacyFrameworkRequired(const std::string& framework, bool required) {
        privacyRequired[framework] = required;
    }
    void SetPrivacyConsentString(const std::string& framework, const std::string& consent) {
        privacyConsent[framework] = consent;
    }
};

// Given with an ad request: the SDK's own popups before and after the ad.
struct AdOptions {
    bool showPrePopup = true;
    bool showPostPopup = true;
};

enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, Bottom };

// An interstitial-type ad of one zone, loaded and handed out by the SDK.
class InterstitialAd {
  public:
    InterstitialAd(std::string zoneId, SandboxAd ad) : zoneId(std::move(zoneId)), ad(std::move(ad)) {}
    const std::string zoneId;
    bool Expired() const { return expired; }
    void DestroyAd() { ad = SandboxAd(); }

  private:
    friend class Ads;
    SandboxAd ad;
    bool expired = false;
};

class AdView {
  public:
    AdView(std::string zoneId, SandboxAd ad, BannerPlacement placement)
        : zoneId(std::move(zoneId)), ad(std::move(ad)), placement(placement) {}
    const std::string zoneId;
    void ShowAdView() { ad.ShowBanner(placement, {}); }
    void HideAdView() { ad.HideBanner(); }
    void DestroyAdView() { ad = SandboxAd(); }

  private:
    friend class Ads;
    SandboxAd ad;
    BannerPlacement placement;
};

using AdPtr = std::shared_ptr<InterstitialAd>;
using ViewPtr = std::shared_ptr<AdView>;

struct Events {
    SdkEvent<const std::vector<std::string>&> OnConfigurationCompleted;  // the configured zones
    SdkEvent<const AdPtr&> OnRequestInterstitial;
    SdkEvent<const std::string&> OnRequestInterstitialFailedWithZone;
    SdkEvent<const AdPtr&> OnExpiring;
    SdkEvent<const AdPtr&> OnOpened;
    SdkEvent<const AdPtr&> OnClosed;
    // zone, success, reward name, amount; success is false for an ad that was not watched to its end.
    SdkEvent<const std::string&, bool, const std::string&, int> OnRewardGranted;
    SdkEvent<const ViewPtr&> OnAdViewLoaded;
    SdkEvent<const ViewPtr&> OnAdViewFailedToLoad;
};

class Ads {
    struct State;
    std::shared_ptr<State> state;

  public:
    explicit Ads(AdSandbox& sandbox);
    ~Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    Events& events;

    // The zones are set up on the network's dashboard; here the ones named after the first two are its
    // rewarded (value exchange) zones, as the adapters name them banner, interstitial, reward. Without an app
    // id the SDK never configures.
    void Configure(const std::string& appId, const AppOptions& options,
                   const std::vector<std::string>& zoneIds);
    void RequestInterstitialAd(const std::string& zoneId, const AdOptions* options);
    void RequestAdView(const std::string& zoneId, AdSize size, AdPosition position, const AdOptions* options);
    // False, and no event follows, when the ad cannot be shown now (gone, expired or not loaded). A show that
    // fails later is not told: the plugin has no event for it.
    bool ShowAd(const AdPtr& ad);

    // What the SDK was given, for checks.
    struct Request {
        std::string zoneId;
        bool withOptions = false;
        AdOptions options;
    };
    const std::string& AppId() const;
    const AppOptions& Options() const;
    const std::vector<std::string>& Zones() const;
    const std::vector<Request>& Requests() const;
};

}  // namespace kolibri::adsdk::adcolony
