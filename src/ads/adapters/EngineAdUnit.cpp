/*
 * Runs interstitial and rewarded ads of the Velox SDK through one listener object, and banners
 * through callbacks handed over with the load. The SDK calls the Listener, which wraps the
 * matching EngineAdUnit method in Guarded; that method compares the ad unit id with the adapter's
 * own and makes the report to AdUnit. Initialize must come first, as it creates both the SDK
 * object and the listener that loads and shows pass along. Without an SDK object, requests and
 * shows do nothing.
 */
#include "ads/adapters/EngineAdUnit.h"

#include <stdexcept>

#include "backend/Logger.h"
#include "platform/core/Engine.h"

namespace Vantor {

namespace velox = kolibri::adsdk::velox;

void EngineAdUnit::Initialize(AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    kolibri::adsdk::AdSandbox* sandbox = GetEngine().Service<kolibri::adsdk::AdSandbox>();
    if (!sandbox) throw std::runtime_error("the engine vendor's ad SDK is not available");
    sdk = std::make_unique<velox::Advertisement>(*sandbox);
    // Held by this adapter alone: once it is gone the SDK's calls reach no one.
    listener = std::make_shared<Listener>(*this);
    sdk->Initialize(unitData.app, unitData.testOnly, listener);
}

void EngineAdUnit::OnInitializationComplete() {
    Logger::Log("Velox Ads initialization complete.");
    SetLoaded(true);
}

void EngineAdUnit::OnInitializationFailed(const std::string& message) {
    Logger::Log("Velox Ads Initialization Failed: " + std::string(" - ") + message);
    SetLoaded(false);
}

void EngineAdUnit::OnAdLoaded(const std::string& id) {
    Logger::Log("VeloxAd unit loaded-> " + id);
    // One listener serves both kinds, so the id alone tells them apart; an id that matches neither
    // is logged and not reported.
    if (id == instAdUnit) ReadyInterstitial();
    if (id == rewardAdUnit) ReadyReward();
}

// Shared by failed loads and failed shows: the caller has already put the log line together, and
// both end in the same report.
void EngineAdUnit::OnAdFailed(const std::string& line, const std::string& id) {
    Logger::Log(line);
    if (id == instAdUnit) FailInterstitial();
    if (id == rewardAdUnit) FailReward();
}

void EngineAdUnit::OnShowStart(const std::string& id) {
    if (id == instAdUnit) Opened(AdTypes::Interstitial);
    if (id == rewardAdUnit) Opened(AdTypes::Reward);
}

// A finished show is always reported for its kind, but it pays only for the reward unit in the
// state COMPLETED. A rewarded ad ending in another state thus gives SucceedReward alone, and an
// interstitial never reaches GrandReward. For a paying view the success report comes before the
// grant.
void EngineAdUnit::OnShowComplete(const std::string& id, velox::ShowCompletionState state) {
    if (id == instAdUnit) SucceedInterstitial();
    if (id == rewardAdUnit) SucceedReward();
    if (id != rewardAdUnit || state != velox::ShowCompletionState::COMPLETED) return;
    GetEngine().Log("Velox Ads Rewarded Ad Completed");
    GrandReward();
}

void EngineAdUnit::RequestBanner() {
    if (!sdk) return;
    sdk->Banner.SetPosition(velox::BannerPosition::BOTTOM_CENTER);
    // The callbacks belong to this one load, so they need no id check. The first runs on success,
    // the second on an error.
    sdk->Banner.Load(bannerAdUnit, {Guarded([this] {
                                        Logger::Log("Velox Banner loaded");
                                        ReadyBanner();
                                    }),
                                    Guarded([this](const std::string& message) {
                                        Logger::Log("Velox Banner Error: " + message);
                                        FailBanner();
                                    })});
}

void EngineAdUnit::RequestInterstitial() {
    if (sdk) sdk->Load(instAdUnit, listener);
}

void EngineAdUnit::RequestReward() {
    if (sdk) sdk->Load(rewardAdUnit, listener);
}

void EngineAdUnit::ShowBanner() {
    // The three callbacks are empty: what happens to a banner on screen makes no report to AdUnit.
    if (sdk) sdk->Banner.Show(bannerAdUnit, {[] {}, [] {}, [] {}});
}

void EngineAdUnit::ShowInterstitial() {
    if (sdk) sdk->Show(instAdUnit, listener);
}

void EngineAdUnit::ShowReward() {
    if (sdk) sdk->Show(rewardAdUnit, listener);
}

// [SECTION] Listener

// The SDK may call its listeners on any thread: each call is handed to the main thread first.
void EngineAdUnit::Listener::OnInitializationComplete() {
    // The lambda refers to the adapter itself and not to this listener. Guarded returns a
    // callable, which the trailing parentheses call at once.
    unit.Guarded([&u = unit] { u.OnInitializationComplete(); })();
}

void EngineAdUnit::Listener::OnInitializationFailed(velox::InitializationError, const std::string& message) {
    unit.Guarded([&u = unit](const std::string& m) { u.OnInitializationFailed(m); })(message);  // no kind
}

void EngineAdUnit::Listener::OnAdLoaded(const std::string& adUnitId) {
    unit.Guarded([&u = unit](const std::string& id) { u.OnAdLoaded(id); })(adUnitId);
}

void EngineAdUnit::Listener::OnAdFailedToLoad(const std::string& adUnitId, velox::LoadError error,
                                              const std::string& message) {
    // The text is built here, while the kind of error is at hand, so OnAdFailed needs only the
    // line and the id. A load failure reads "VeloxAd Error: id - kind - message".
    unit.Guarded([&u = unit](const std::string& line, const std::string& id) { u.OnAdFailed(line, id); })(
        "VeloxAd Error: " + adUnitId + " - " + velox::Name(error) + " - " + message, adUnitId);
}

void EngineAdUnit::Listener::OnShowFailure(const std::string& adUnitId, velox::ShowError error,
                                           const std::string& message) {
    // A show failure takes the same path, but its line reads "VeloxAd Error id: kind - message";
    // the place of the colon tells the two apart in the log.
    unit.Guarded([&u = unit](const std::string& line, const std::string& id) { u.OnAdFailed(line, id); })(
        "VeloxAd Error " + adUnitId + ": " + velox::Name(error) + " - " + message, adUnitId);
}

void EngineAdUnit::Listener::OnShowStart(const std::string& adUnitId) {
    unit.Guarded([&u = unit](const std::string& id) { u.OnShowStart(id); })(adUnitId);
}

void EngineAdUnit::Listener::OnShowComplete(const std::string& adUnitId, velox::ShowCompletionState state) {
    // The state travels with the id, because OnShowComplete needs both to decide whether the view
    // pays.
    unit.Guarded([&u = unit](const std::string& id, velox::ShowCompletionState s) {
        u.OnShowComplete(id, s);
    })(adUnitId, state);
}

}  // namespace Vantor
