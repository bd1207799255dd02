/*
 * Turns a network's reports into per-type flags and calls on the manager. The fail and succeed
 * hooks end in the shared Fail or Succeed, while the ready hooks only raise a flag that CheckReady
 * gives out later. The fail flags are separate state: SetFail and ResetFail change them, and none
 * of the report hooks here touch them.
 */
#include "ads/AdUnit.h"

#include "ads/AdManager.h"

namespace Vantor {

// An adapter that moves its entry in here must read unitData afterwards, not its own parameter.
// The ids are copied out so that an adapter can swap them, as AdMobUnit does for test ads, while
// unitData keeps the configured ones.
void AdUnit::Initialize(AdUnitData d) {
    unitData = std::move(d);
    bannerAdUnit = unitData.banner;
    instAdUnit = unitData.interstitial;
    rewardAdUnit = unitData.reward;
}

void AdUnit::SetManager(AdManager* manager) {
    managerObj.Set(manager);
}

void AdUnit::GrandReward() {
    if (AdManager* manager = Manager()) manager->GrandAdReward(unitData.name);
}

void AdUnit::Fail(AdTypes type, bool& ready) {
    // Cleared before the manager is told: if a new ad were requested and became ready inside that
    // call, clearing afterwards would wipe the new flag.
    ready = false;
    if (AdManager* manager = Manager()) manager->OnAdRequestFail(this, type);
}

void AdUnit::Succeed(AdTypes type, bool& ready) {
    ready = false;
    if (AdManager* manager = Manager()) manager->OnAdRequestSuccess(this, type);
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
    bannerReady = true;
}

void AdUnit::ReadyInterstitial() {
    instReady = true;
}

void AdUnit::ReadyReward() {
    rewardReady = true;
}

bool& AdUnit::FailFlag(AdTypes type) {
    switch (type) {
        case AdTypes::Banner:
            return bannerFail;
        case AdTypes::Interstitial:
            return instFail;
        case AdTypes::Reward:
            break;
    }
    // Reward lands here too, so every path returns a reference.
    return rewardFail;
}

bool AdUnit::CheckFail(AdTypes type) const {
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
