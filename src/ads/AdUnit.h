// The base of every ad network adapter and the only channel between the ad manager and a network. The
// manager calls the request and show operations; an adapter reports back only through the hooks, which keep
// the per-type ready flags and pass the outcome on to the manager. Adapters override Initialize and the six
// request and show operations; the fail flags belong to the manager's rotation and are reached through the
// non-virtual operations. Hooks run on the main thread only: SDK events reach them through Guarded, which
// hands each event to the engine's main-thread queue whatever thread the SDK calls it on.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "ads/AdRecords.h"
#include "ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Vantor {

class AdManager;

class AdUnit : public kolibri::Component {
  public:
    // Every network's adapter derives from this class, and the manager finds them all as AdUnit.
    using BaseComponent = AdUnit;

    bool loaded = false;       // the network's SDK has started
    bool initialized = false;  // the SDK's start-up has ended, well or not

    template <class F>
    void Fields(F&) {}

    // What a network does: start its SDK, then load and show one ad of a type at a time.
    virtual void Initialize(AdUnitData d);
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestReward() {}
    virtual void ShowBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowReward() {}
    // Whether the network can show a banner with its entry at all: most ask for a banner by its unit.
    virtual bool HasBannerUnit() const { return !bannerAdUnit.empty(); }

    // The reports. Fail clears the type's ready flag and tells the manager; succeed does too, but leaves the
    // flag of an ad loaded since when the manager holds no view of the type open (a repeated close); ready
    // only sets the flag (the manager reads it when it next needs it).
    virtual void FailBanner();
    virtual void FailInterstitial();
    virtual void FailReward();
    virtual void SucceedBanner();
    virtual void SucceedInterstitial();
    virtual void SucceedReward();
    virtual void ReadyBanner();
    virtual void ReadyInterstitial();
    virtual void ReadyReward();

    AdManager* Manager() const { return managerObj.Get(); }
    void SetManager(AdManager* manager);
    // Read: the entry is enabled and the SDK has started. Write: the SDK's start-up has ended with v.
    bool Loaded() const { return unitData.enabled && loaded; }
    void SetLoaded(bool v) {
        loaded = v;
        initialized = true;
    }
    const std::string& Name() const { return unitData.name; }
    // A disabled entry reads as failed for every type.
    bool CheckFail(AdTypes type) const;
    void SetFail(AdTypes type);
    void ResetFail();
    void ResetFail(AdTypes type);
    bool CheckReady(AdTypes type) const;

  protected:
    // The user earned the reward of a rewarded ad; the manager verifies it with the backend.
    virtual void GrandReward();
    // The network put a full-screen ad on screen (its opened, displayed or impression event). Not a report
    // of the contract: it only tells the manager's watchdog that the show call was heard.
    void Opened(AdTypes type);

    // Wraps an SDK event handler for any thread: the event's arguments are copied and the handler runs on
    // the main thread at the start of the next frame, and not at all once this adapter's object is gone (an
    // SDK may still hold the handler of an ad object the adapter has replaced).
    template <class Fn>
    auto Guarded(Fn fn) {
        return [queue = GetEngine().MainThread(), life = GetObject().Life(),
                fn = std::move(fn)](auto&&... args) {
            queue->Post([life, fn, ... copies = std::decay_t<decltype(args)>(args)] {
                if (!life.expired()) fn(copies...);
            });
        };
    }
    // Wraps an engine callback (already on the main thread) so that it does nothing once the object is gone.
    template <class Fn>
    auto WhileAlive(Fn fn) {
        return [life = GetObject().Life(), fn = std::move(fn)](auto&&... args) {
            if (!life.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    AdUnitData unitData;
    std::string bannerAdUnit;
    std::string instAdUnit;
    std::string rewardAdUnit;
    bool bannerFail = false;
    bool instFail = false;
    bool rewardFail = false;
    bool bannerReady = false;
    bool instReady = false;
    bool rewardReady = false;

  private:
    void OnMainThread() const;
    void Fail(AdTypes type, bool& ready);
    void Succeed(AdTypes type, bool& ready);
    bool& FailFlag(AdTypes type);

    kolibri::Ref<AdManager> managerObj;  // empty once the manager's object is gone
};

}  // namespace Vantor
