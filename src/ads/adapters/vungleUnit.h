// The Vungle adapter: Vungle reports every placement through SDK-wide events, so each handler decides by
// the placement id which of the adapter's ids an event concerns (by containment for playable changes and
// errors, by equality for the rest). The handlers are in place exactly while the component is enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ads/AdUnit.h"
#include "platform/adsdk/VungleSdk.h"

namespace Vantor {

class vungleUnit : public AdUnit {
  public:
    template <class F>
    void Fields(F&) {}

    void OnEnable() override;
    void OnDisable() override;
    void Initialize(AdUnitData d) override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestReward() override;
    void ShowBanner() override;
    void ShowInterstitial() override;
    void ShowReward() override;

    // The SDK this adapter drives, for tests; null without the ad sandbox.
    kolibri::adsdk::vungle::Vungle* Sdk();

  private:
    void AddHandlers();
    void RemoveHandlers();
    void OnPlayable(const std::string& placement, bool playable);
    void OnError(const std::string& text);
    void OnEnd(const std::string& placement);

    std::unique_ptr<kolibri::adsdk::vungle::Vungle> sdk;
    std::vector<std::function<void()>> removers;  // one per handler added, while enabled
};

}  // namespace Vantor
