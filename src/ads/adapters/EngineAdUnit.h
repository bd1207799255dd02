// The adapter for the engine vendor's ad network: the adapter is the SDK's start-up, load and show
// listener, so every outcome of an interstitial or rewarded ad comes back with its ad unit id; a rewarded
// view pays when it completes in the completed state. Banners report through callbacks given with each call.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/adsdk/VeloxSdk.h"

namespace Vantor {

class EngineAdUnit : public AdUnit {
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

    // The SDK this adapter drives and the listener it gives it, for tests; null before Initialize.
    kolibri::adsdk::velox::Advertisement* Sdk() { return sdk.get(); }
    class Listener;
    Listener* Listening() { return listener.get(); }

  private:
    friend class Listener;
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& message);
    void OnAdLoaded(const std::string& id);
    void OnShowStart(const std::string& id);
    void OnAdFailed(const std::string& line, const std::string& id);
    void OnShowComplete(const std::string& id, kolibri::adsdk::velox::ShowCompletionState state);

    std::unique_ptr<kolibri::adsdk::velox::Advertisement> sdk;
    std::shared_ptr<Listener> listener;
};

// The adapter's face towards the SDK: the three listener interfaces, each call handed to the adapter.
class EngineAdUnit::Listener : public kolibri::adsdk::velox::IInitializationListener,
                               public kolibri::adsdk::velox::ILoadListener,
                               public kolibri::adsdk::velox::IShowListener {
  public:
    explicit Listener(EngineAdUnit& unit) : unit(unit) {}

    void OnInitializationComplete() override;
    void OnInitializationFailed(kolibri::adsdk::velox::InitializationError error,
                                const std::string& message) override;
    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, kolibri::adsdk::velox::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, kolibri::adsdk::velox::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override;
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& adUnitId,
                        kolibri::adsdk::velox::ShowCompletionState state) override;

  private:
    EngineAdUnit& unit;
};

}  // namespace Vantor
