/*
 * Drives a panel for trying out ads: it shows the selected ad unit per ad type with reward and
 * device details, and hands load, show and reset requests to AdManager. The selection lives in the
 * manager, and UpdateUI copies it into the labels when the panel opens and after each step to
 * another unit. Load, show and reset do not refresh the labels themselves. Without a manager
 * instance these requests do nothing. A separate button component follows the manager's test mode.
 */
#include "ads/AdCtrlUI.h"

#include "ads/AdManager.h"
#include "ads/AdUnit.h"
#include "backend/Server.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceIdentity.h"

namespace Vantor {

namespace {
void SetText(const kolibri::Ref<kolibri::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

// A null unit gives a placeholder, so position 2 without a unit reads "[ 2 ] Loading...".
std::string AdCtrlUI::Caption(int position, const AdUnit* unit) {
    return "[ " + std::to_string(position) + " ] " + (unit ? unit->Name() : std::string("Loading..."));
}

void AdCtrlUI::UpdateUI() {
    AdManager* manager = AdManager::instance;
    if (!manager) return;
    // Holds pointers to the label references, so the table copies no reference and one loop serves
    // the three ad types.
    const std::pair<const kolibri::Ref<kolibri::Label>*, AdTypes> captions[] = {
        {&bannerCaption, AdTypes::Banner},
        {&interstitialCaption, AdTypes::Interstitial},
        {&rewardCaption, AdTypes::Reward},
    };
    for (const auto& [label, type] : captions) {
        const int p = manager->GetSelectedAd(type);
        SetText(*label, Caption(p, manager->GetAdUnit(p)));
    }
    SetText(totalAdLeft, std::to_string(manager->totalAdLeft));
    const bool available = manager->rewardAvailable();
    SetText(adAvailable, available ? "Yes" : "No");
    SetText(whyNoAd, available ? std::string() : manager->WhyNoReward());
    SetText(ipRating, std::to_string(manager->IPRating()));
    kolibri::Engine& engine = GetEngine();
    // Without a store the device label keeps its previous text.
    if (engine.HasStore())
        SetText(deviceID,
                kolibri::device::DeviceId(engine.Store(), engine.Service<kolibri::device::DeviceIdSource>()));
    SetText(advertisingID, Server::instance ? Server::instance->AdvertisingID() : std::string());
}

void AdCtrlUI::ToggleUI() {
    kolibri::Object& p = Panel();
    p.SetActive(!p.ActiveSelf());
    // Labels are refreshed only on opening, since they are not kept up to date while the panel is
    // hidden.
    if (p.ActiveSelf()) UpdateUI();
}

void AdCtrlUI::NextAdIndex(AdTypes type) {
    if (AdManager* manager = AdManager::instance) {
        const int p = manager->GetSelectedAd(type);
        // Stops at the last unit instead of wrapping: with 3 units, index 1 moves to 2 and index 2
        // stays. PrevAdIndex stops at 0 in the same way.
        if (p < manager->AdUnitCount() - 1) manager->SelectAd(type, p + 1);
    }
    UpdateUI();
}

void AdCtrlUI::PrevAdIndex(AdTypes type) {
    if (AdManager* manager = AdManager::instance) {
        const int p = manager->GetSelectedAd(type);
        if (p > 0) manager->SelectAd(type, p - 1);
    }
    UpdateUI();
}

void AdCtrlUI::LoadBanner() {
    if (AdManager::instance) AdManager::instance->RequestBannerAd();
}

void AdCtrlUI::ShowBanner() {
    if (AdManager::instance) AdManager::instance->ShowBannerAd();
}

void AdCtrlUI::LoadInterstitial() {
    if (AdManager::instance) AdManager::instance->RequestInterstitialAd();
}

void AdCtrlUI::ShowInterstitial() {
    if (AdManager::instance) AdManager::instance->ShowInterstitialAd();
}

void AdCtrlUI::LoadReward() {
    if (AdManager::instance) AdManager::instance->RequestRewardAd();
}

void AdCtrlUI::ShowReward() {
    if (AdManager::instance) AdManager::instance->ShowRewardAd();
}

void AdCtrlUI::ResetAds() {
    if (AdManager::instance) AdManager::instance->ResetAllAds();
}

void AdTestButton::Update() {
    const bool on = AdManager::instance && AdManager::instance->testMode;
    // Runs on each update, so SetActive is called only when the state really differs. A missing
    // manager counts as test mode off and hides the target.
    if (target && target->ActiveSelf() != on) target->SetActive(on);
}

}  // namespace Vantor
