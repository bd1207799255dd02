/*
 * Connects an adapter to the manager: the adapter's hooks update a per-type ready flag here and
 * pass the outcome on, while the manager reads those flags and sets the separate fail flags.
 * Initialize has to run first, because the name sent with a reward and the enabled check both come
 * from the stored entry. Reports reach the manager only while its object exists; without it the
 * flags still change.
 */
#include "ads/AdUnit.h"

#include <cassert>

#include "ads/AdManager.h"

namespace Vantor {

// The unit ids are copied from unitData because d has been moved from by then.
void AdUnit::Initialize(AdUnitData d) {
    unitData = std::move(d);
    bannerAdUnit = unitData.banner;
    instAdUnit = unitData.interstitial;
    rewardAdUnit = unitData.reward;
}

void AdUnit::SetManager(AdManager* manager) {
    managerObj.Set(manager);
}

void AdUnit::OnMainThread() const {
    // An SDK callback that reached a hook without Guarded would touch the manager from the SDK's thread.
    assert(GetEngine().MainThread()->OnMainThread());
}

void AdUnit::GrandReward() {
    OnMainThread();
    if (AdManager* manager = Manager()) manager->GrandAdReward(unitData.name);
}

void AdUnit::Opened(AdTypes type) {
    OnMainThread();
    if (AdManager* manager = Manager()) manager->OnAdOpened(this, type);
}

// The flag goes down before the manager hears, so that nothing it does inside the call can still
// see the failed ad as ready. The fail flag is untouched here; SetFail raises it.
void AdUnit::Fail(AdTypes type, bool& ready) {
    OnMainThread();
    ready = false;
    if (AdManager* manager = Manager()) manager->OnAdRequestFail(this, type);
}

// HoldsView is asked before the report, since the report may end the view. Example: an
// interstitial closes and instReady drops; the next ad loads and raises it; a repeated close then
// finds no open view and leaves it true.
void AdUnit::Succeed(AdTypes type, bool& ready) {
    OnMainThread();
    AdManager* manager = Manager();
    if (!manager || manager->HoldsView(*this, type)) ready = false;
    if (manager) manager->OnAdRequestSuccess(this, type);
}

void AdUnit::FailBanner() {
    Fail(AdTypes::Banner, bannerReady);
}

void AdUnit::FailInterstitial() {
    Fail(AdTypes::Interstitial, instReady);
}

void AdUnit::FailReward() {
    Fail(AdTypes::Reward, rewardReady);
}

void AdUnit::SucceedBanner() {
    Succeed(AdTypes::Banner, bannerReady);
}

void AdUnit::SucceedInterstitial() {
    Succeed(AdTypes::Interstitial, instReady);
}

void AdUnit::SucceedReward() {
    Succeed(AdTypes::Reward, rewardReady);
}

void AdUnit::ReadyBanner() {
    OnMainThread();
    bannerReady = true;
}

void AdUnit::ReadyInterstitial() {
    OnMainThread();
    instReady = true;
}

void AdUnit::ReadyReward() {
    OnMainThread();
    rewardReady = true;
}

// Reward breaks out to the last return, so that every path yields a valid reference.
bool& AdUnit::FailFlag(AdTypes type) {
    switch (type) {
        case AdTypes::Banner:
            return bannerFail;
        case AdTypes::Interstitial:
            return instFail;
        case AdTypes::Reward:
            break;
    }
    return rewardFail;
}

bool AdUnit::CheckFail(AdTypes type) const {
    // Tested ahead of the flags, so ResetFail cannot bring a disabled entry back into use.
    if (!unitData.enabled) return true;
    switch (type) {
        case AdTypes::Banner:
            return bannerFail;
        case AdTypes::Interstitial:
            return instFail;
        case AdTypes::Reward:
            return rewardFail;
    }
    return true;
}

void AdUnit::SetFail(AdTypes type) {
    FailFlag(type) = true;
}

void AdUnit::ResetFail() {
    bannerFail = instFail = rewardFail = false;
}

void AdUnit::ResetFail(AdTypes type) {
    FailFlag(type) = false;
}

bool AdUnit::CheckReady(AdTypes type) const {
    switch (type) {
        case AdTypes::Banner:
            return bannerReady;
        case AdTypes::Interstitial:
            return instReady;
        case AdTypes::Reward:
            return rewardReady;
    }
    return false;
}

}  // namespace Vantor
