// The control panel for testing the mediation by hand: each ad type's rotation position and network, the
// caps, the rating and the device's ids, with buttons to step the positions, load, show and reset. It keeps
// no ad state of its own; the labels change only when UpdateUI runs.
#pragma once

#include "ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace Vantor {

class AdCtrlUI : public kolibri::Component {
  public:
    kolibri::Ref<kolibri::Label> bannerCaption;
    kolibri::Ref<kolibri::Label> interstitialCaption;
    kolibri::Ref<kolibri::Label> rewardCaption;
    kolibri::Ref<kolibri::Label> totalAdLeft;
    kolibri::Ref<kolibri::Label> adAvailable;
    kolibri::Ref<kolibri::Label> whyNoAd;  // under "Available": why no rewarded ad is offered, while none is
    kolibri::Ref<kolibri::Label> ipRating;
    kolibri::Ref<kolibri::Label> deviceID;
    kolibri::Ref<kolibri::Label> advertisingID;
    // What ToggleUI shows and hides; this component's own object when unset. A separate panel keeps the
    // component reachable by the opening button while the panel is hidden.
    kolibri::Ref<kolibri::Object> panel;

    template <class F>
    void Fields(F& f) {
        f("bannerCaption", bannerCaption);
        f("interstitialCaption", interstitialCaption);
        f("rewardCaption", rewardCaption);
        f("totalAdLeft", totalAdLeft);
        f("adAvailable", adAvailable);
        f("whyNoAd", whyNoAd);
        f("ipRating", ipRating);
        f("deviceID", deviceID);
        f("advertisingID", advertisingID);
        f("panel", panel);
    }

    static void Methods(kolibri::MethodTable<AdCtrlUI>& m) {
        m("UpdateUI", &AdCtrlUI::UpdateUI);
        m("ToggleUI", &AdCtrlUI::ToggleUI);
        m("NextBanner", &AdCtrlUI::NextBanner);
        m("PrevBanner", &AdCtrlUI::PrevBanner);
        m("NextInterstitial", &AdCtrlUI::NextInterstitial);
        m("PrevInterstitial", &AdCtrlUI::PrevInterstitial);
        m("NextReward", &AdCtrlUI::NextReward);
        m("PrevReward", &AdCtrlUI::PrevReward);
        m("LoadBanner", &AdCtrlUI::LoadBanner);
        m("ShowBanner", &AdCtrlUI::ShowBanner);
        m("LoadInterstitial", &AdCtrlUI::LoadInterstitial);
        m("ShowInterstitial", &AdCtrlUI::ShowInterstitial);
        m("LoadReward", &AdCtrlUI::LoadReward);
        m("ShowReward", &AdCtrlUI::ShowReward);
        m("ResetAds", &AdCtrlUI::ResetAds);
    }

    void UpdateUI();
    void ToggleUI();
    void NextBanner() { NextAdIndex(AdTypes::Banner); }
    void PrevBanner() { PrevAdIndex(AdTypes::Banner); }
    void NextInterstitial() { NextAdIndex(AdTypes::Interstitial); }
    void PrevInterstitial() { PrevAdIndex(AdTypes::Interstitial); }
    void NextReward() { NextAdIndex(AdTypes::Reward); }
    void PrevReward() { PrevAdIndex(AdTypes::Reward); }
    void NextAdIndex(AdTypes type);
    void PrevAdIndex(AdTypes type);
    void LoadBanner();
    void ShowBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadReward();
    void ShowReward();
    void ResetAds();

    // "[ 1 ] admob", or "[ 1 ] Loading..." for a position without an adapter.
    static std::string Caption(int position, const class AdUnit* unit);

  private:
    kolibri::Object& Panel() { return panel ? *panel : GetObject(); }
};

// Shows its target (the control panel's opening button) only while the ad configuration has test mode on.
class AdTestButton : public kolibri::Component {
  public:
    kolibri::Ref<kolibri::Object> target;

    template <class F>
    void Fields(F& f) {
        f("target", target);
    }

    void Update() override;
};

}  // namespace Vantor
