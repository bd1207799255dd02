// The base of every ad network adapter and the only channel between the ad manager and a network. The
// manager calls the request and show operations; an adapter reports back only through the hooks, which keep
// the per-type ready flags and pass the outcome on to the manager. Adapters override Initialize and the six
// request and show operations; the fail flags belong to the manager's rotation and are reached through the
// non-virtual operations.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ads/AdRecords.h"
#include "ads/AdTypes.h"
#include "platform/core/Component.h"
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

    // 1-7: what a network does.
    virtual void Initialize(AdUnitData d);
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestReward() {}
    virtual void ShowBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowReward() {}

    // 9-17: the reports. Fail and succeed clear the type's ready flag and tell the manager; ready only sets
    // the flag (the manager reads it when it next needs it).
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
    // 8: the user earned the reward of a rewarded ad; the manager verifies it with the backend.
    virtual void GrandReward();

    // Wraps an SDK event handler so that it does nothing once this adapter's object is gone: an SDK may still
    // hold the handler of an ad object the adapter has replaced.
    template <class Fn>
    auto Guarded(Fn fn) {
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
    void Fail(AdTypes type, bool& ready);
    void Succeed(AdTypes type, bool& ready);
    bool& FailFlag(AdTypes type);

    kolibri::Ref<AdManager> managerObj;  // empty once the manager's object is gone
};

}  // namespace Vantor
