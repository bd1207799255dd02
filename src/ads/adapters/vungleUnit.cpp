#include "ads/adapters/vungleUnit.h"

#include <stdexcept>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace vungle = kolibri::adsdk::vungle;

namespace {

// An empty id is in every text; it must match nothing, or every event would report that kind.
bool Names(const std::string& text, const std::string& id) {
    // With the id "v-12", the text "load of v-12 failed" matches, since the id may stand anywhere
    // in it.
    return !id.empty() && text.find(id) != std::string::npos;
}

// The whole placement must equal the id. An unset id does not match even an empty placement, so a
// kind without an id reports nothing.
bool Is(const std::string& placement, const std::string& id) {
    return !id.empty() && placement == id;
}

}  // namespace

// Creates the SDK object on first use, as either AddHandlers or Initialize may need it first.
// While the sandbox is missing it returns null, and the next call tries again.
vungle::Vungle* vungleUnit::Sdk() {
    if (!sdk)
        if (auto* sandbox = GetEngine().Service<kolibri::adsdk::AdSandbox>())
            sdk = std::make_unique<vungle::Vungle>(*sandbox);
    return sdk.get();
}

void vungleUnit::OnEnable() {
    AddHandlers();
}

void vungleUnit::OnDisable() {
    RemoveHandlers();
}

void vungleUnit::AddHandlers() {
    if (!removers.empty() || !Sdk()) return;
    vungle::Events& e = sdk->events;
    auto add = [this](auto& event, auto handler) {
        const std::uint64_t ticket = event.Add(Guarded(std::move(handler)));
        removers.push_back([&event, ticket] { event.Remove(ticket); });
    };
    add(e.adPlayableEvent, [this](const std::string& p, bool playable) { OnPlayable(p, playable); });
    add(e.onAdStartedEvent, [this](const std::string& p) {
        Logger::Log("Vungle Ad " + p + " is starting!  Pause your game  animation or sound here.");
        if (Is(p, instAdUnit)) Opened(AdTypes::Interstitial);
        if (Is(p, rewardAdUnit)) Opened(AdTypes::Reward);
    });
    add(e.onErrorEvent, [this](const std::string& text) { OnError(text); });
    add(e.onAdClickEvent, [](const std::string& p) { Logger::Log("onClick - Log: " + p); });
    add(e.onAdRewardedEvent, [this](const std::string& p) {
        Logger::Log("onAdRewardedEvent - Log: " + p);
        if (Is(p, rewardAdUnit)) GrandReward();
    });
    add(e.onAdEndEvent, [this](const std::string& p) { OnEnd(p); });
}

void vungleUnit::RemoveHandlers() {
    for (const auto& remove : removers) remove();
    removers.clear();
}

void vungleUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    if (!Sdk()) throw std::runtime_error("the Vungle SDK is not available");
    // Added before init so that a completion during that call is not missed. It has no entry in
    // removers, so RemoveHandlers leaves it in place.
    sdk->events.onInitializeEvent.Add(Guarded([this] {
        Logger::Log("Vungle initialization completed.");
        SetLoaded(true);
    }));
    sdk->init(unitData.app);
}

void vungleUnit::OnPlayable(const std::string& p, bool playable) {
    Logger::Log("Vungle Ad's playable state has been changed! placementID " + p +
                ". Now: " + (playable ? "True" : "False"));
    // Only a change to playable is passed on; a placement that stops being playable is just
    // logged.
    if (!playable) return;
    if (Names(p, bannerAdUnit)) ReadyBanner();
    if (Names(p, instAdUnit)) ReadyInterstitial();
    if (Names(p, rewardAdUnit)) ReadyReward();
}

void vungleUnit::OnError(const std::string& text) {
    Logger::Log("Vungle Ad Error: " + text);
    // The tests are independent, so a text naming two ids fails both kinds, and one naming none is
    // only logged.
    if (Names(text, bannerAdUnit)) FailBanner();
    if (Names(text, instAdUnit)) FailInterstitial();
    if (Names(text, rewardAdUnit)) FailReward();
}

void vungleUnit::OnEnd(const std::string& p) {
    Logger::Log("onAdEnd - Log: " + p);
    if (Is(p, bannerAdUnit)) {
        // The finished banner is closed before its success is reported, so a banner requested in
        // response is not the one closed here.
        sdk->closeBanner(bannerAdUnit);
        SucceedBanner();
    }
    if (Is(p, instAdUnit)) SucceedInterstitial();
    if (Is(p, rewardAdUnit)) SucceedReward();
}

void vungleUnit::RequestBanner() {
    if (sdk)
        sdk->loadBanner(bannerAdUnit, vungle::VungleBannerSize::VungleAdSizeBanner,
                        vungle::VungleBannerPosition::BottomCenter);
}

void vungleUnit::RequestInterstitial() {
    if (sdk) sdk->loadAd(instAdUnit);
}

void vungleUnit::RequestReward() {
    if (sdk) sdk->loadAd(rewardAdUnit);
}

void vungleUnit::ShowBanner() {
    if (sdk) sdk->showBanner(bannerAdUnit);
}

void vungleUnit::ShowInterstitial() {
    if (sdk) sdk->playAd(instAdUnit);
}

void vungleUnit::ShowReward() {
    if (sdk) sdk->playAd(rewardAdUnit);
}

}  // namespace Vantor
