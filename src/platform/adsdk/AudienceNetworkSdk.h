// Stand-in for the Audience Network SDK on the ad sandbox. Ads are objects made per request for one
// placement id; each is given its handlers one by one, registered with the scene object it reports to,
// loaded, shown and disposed of. A disposed ad, or one whose object is gone, reports nothing more. A rewarded
// video tells its completion just before its close when it was watched to the end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdSandbox.h"

namespace kolibri {
class Object;
}

namespace kolibri::adsdk::audience {

inline constexpr const char* NETWORK = "Audience Network";
// Phones lay out in density-independent units, 360 of them across.
inline constexpr double SCREEN_WIDTH_DP = 360.0;

class AudienceNetworkAds {
  public:
    explicit AudienceNetworkAds(AdSandbox& sandbox) : sandbox(sandbox) {}
    void Initialize();
    bool IsInitialized() const { return *initialized; }

  private:
    AdSandbox& sandbox;
    std::shared_ptr<bool> initialized = std::make_shared<bool>(false);
};

struct AdUtility {
    // Screen pixels to density-independent units, for a screen this many pixels wide.
    static double Convert(double pixels, double screenWidthPixels) {
        return screenWidthPixels > 0.0 ? pixels * SCREEN_WIDTH_DP / screenWidthPixels : pixels;
    }
};

enum class AdSize { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };

namespace detail {
struct Handlers;
}

// What every ad object shares: its placement, its registration, its load and its disposal.
class AdObject {
  public:
    AdObject(AdSandbox& sandbox, AdFormat format, const std::string& placementId);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& PlacementId() const { return placementId; }
    // Events reach the handlers only while this object lives.
    void Register(const Object& owner);
    void LoadAd();
    bool IsValid() const;
    void Dispose();
    bool Disposed() const { return !ad; }

  protected:
    std::shared_ptr<detail::Handlers> handlers;
    SandboxAd ad;
    std::string placementId;
};

class AdView : public AdObject {
  public:
    AdView(AdSandbox& sandbox, const std::string& placementId, AdSize size);

    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string& error)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;

    // Shows the banner with its top edge `y` units below the top of the screen.
    bool Show(double y);
    std::optional<double> ShownAt() const { return shownAt; }
    int Height() const { return height; }

  private:
    int height = 50;
    std::optional<double> shownAt;
};

class InterstitialAd : public AdObject {
  public:
    InterstitialAd(AdSandbox& sandbox, const std::string& placementId);

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;

    // False when the ad cannot be shown now; a show that fails later has no event.
    bool Show();
};

class RewardedVideoAd : public AdObject {
  public:
    RewardedVideoAd(AdSandbox& sandbox, const std::string& placementId);

    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdComplete;  // watched to the end; comes before the close
    std::function<void()> RewardedVideoAdDidClose;

    // False when the ad cannot be shown now; a show that fails later has no event.
    bool Show();
};

}  // namespace kolibri::adsdk::audience
