/*
 * Runs zone-based ads on the sandbox and turns its per-ad callbacks into the SDK-wide events.
 * Configure stores the zone list, whose order decides which requests are made as rewarded. A
 * request parks its ad or view in a pending map under a fresh key; the first outcome takes it out
 * and raises the matching event. ShowAd then reports opening, reward and closing for an ad handed
 * back by the caller.
 */
#include "platform/adsdk/AdColonySdk.h"

#include <algorithm>
#include <cstdint>

namespace kolibri::adsdk::adcolony {

// The SDK's state. The sandbox's callbacks hold it and the ads weakly: ads and views own the sandbox's ad
// objects whose callbacks they are. A request's ad is the SDK's until it reports, then the adapter's.
struct Ads::State {
    explicit State(AdSandbox& s) : sandbox(s) {}

    AdSandbox& sandbox;
    Events events;
    std::string appId;
    AppOptions options;
    std::vector<std::string> zones;
    std::vector<Request> requests;
    std::map<std::uint64_t, AdPtr> pendingAds;
    std::map<std::uint64_t, ViewPtr> pendingViews;
    std::uint64_t lastRequest = 0;

    // Goes by position: with zones {a, b, c}, only c is rewarded. The size test comes first
    // because begin() + 2 would run past the end of a shorter list.
    bool Rewarded(const std::string& zoneId) const {
        return zones.size() > 2 && std::find(zones.begin() + 2, zones.end(), zoneId) != zones.end();
    }
};

// Relies on state being declared before events in the class, since the reference binds into the
// State just made.
Ads::Ads(AdSandbox& sandbox) : state(std::make_shared<State>(sandbox)), events(state->events) {}

Ads::~Ads() = default;

void Ads::Configure(const std::string& appId, const AppOptions& options,
                    const std::vector<std::string>& zoneIds) {
    state->appId = appId;
    state->options = options;
    state->zones = zoneIds;
    // The ids and options are stored before this exit, so the getters and the rewarded test work
    // even when the SDK never starts.
    if (appId.empty()) return;
    const std::weak_ptr<State> weak = state;
    state->sandbox.StartSdk(NETWORK, [weak](bool ok, const std::string&) {
        if (const auto s = weak.lock(); s && ok) s->events.OnConfigurationCompleted.Invoke(s->zones);
    });
}

void Ads::RequestInterstitialAd(const std::string& zoneId, const AdOptions* options) {
    state->requests.push_back({zoneId, options != nullptr, options ? *options : AdOptions{}});
    const AdFormat format = state->Rewarded(zoneId) ? AdFormat::Rewarded : AdFormat::Interstitial;
    // Ads and views draw from one counter, so a key is never shared between the two maps; the
    // first is 1.
    const std::uint64_t key = ++state->lastRequest;
    const AdPtr ad =
        std::make_shared<InterstitialAd>(zoneId, state->sandbox.CreateAd(NETWORK, format, zoneId));
    // Goes in before Load, because the callbacks look the ad up by key and this entry keeps it
    // alive after the function returns.
    state->pendingAds.emplace(key, ad);
    const std::weak_ptr<State> weak = state;
    const std::weak_ptr<InterstitialAd> weakAd = ad;
    // A request reports once: an outcome that comes again finds it settled.
    ad->ad.Load({[weak, key] {
                     const auto s = weak.lock();
                     const auto it = s ? s->pendingAds.find(key) : decltype(s->pendingAds)::iterator{};
                     if (!s || it == s->pendingAds.end()) return;
                     // Copied before the erase drops the map's reference, and erased before the
                     // event, so a handler already finds the request settled. Afterwards the ad
                     // lives on only if a handler kept it.
                     const AdPtr loaded = it->second;
                     s->pendingAds.erase(it);
                     s->events.OnRequestInterstitial.Invoke(loaded);
                 },
                 [weak, key, zoneId](const SdkError&) {
                     const auto s = weak.lock();
                     // The erase count doubles as the settled test: 0 means an outcome was already
                     // reported.
                     if (!s || s->pendingAds.erase(key) == 0) return;
                     s->events.OnRequestInterstitialFailedWithZone.Invoke(zoneId);
                 },
                 [weak, weakAd] {
                     const auto s = weak.lock();
                     const AdPtr held = weakAd.lock();
                     if (!s || !held) return;
                     // Set before the event, so a handler that tries ShowAd on this ad gets false.
                     held->expired = true;
                     s->events.OnExpiring.Invoke(held);
                 }});
}

void Ads::RequestAdView(const std::string& zoneId, AdSize size, AdPosition position,
                        const AdOptions* options) {
    state->requests.push_back({zoneId, options != nullptr, options ? *options : AdOptions{}});
    const bool rectangle = size == AdSize::MediumRectangle;
    const BannerPlacement placement{rectangle ? 300 : 320, rectangle ? 250 : 50, position == AdPosition::Top,
                                    false};
    const std::uint64_t key = ++state->lastRequest;
    const ViewPtr view = std::make_shared<AdView>(
        zoneId, state->sandbox.CreateAd(NETWORK, AdFormat::Banner, zoneId), placement);
    state->pendingViews.emplace(key, view);
    const std::weak_ptr<State> weak = state;
    // One body serves both outcomes: the member pointer picks the event, and the open parameter
    // list accepts a callback with or without an error. Unlike a failed interstitial, a failed
    // view is itself passed to the handlers.
    auto settle = [weak, key](SdkEvent<const ViewPtr&> Events::*event) {
        return [weak, key, event](auto&&...) {
            const auto s = weak.lock();
            if (!s) return;
            const auto it = s->pendingViews.find(key);
            if (it == s->pendingViews.end()) return;
            const ViewPtr settled = it->second;
            s->pendingViews.erase(it);
            (s->events.*event).Invoke(settled);
        };
    };
    view->ad.Load({settle(&Events::OnAdViewLoaded), settle(&Events::OnAdViewFailedToLoad), {}});
}

bool Ads::ShowAd(const AdPtr& ad) {
    if (!ad || !ad->ad || ad->expired || !ad->ad.IsLoaded()) return false;
    const std::weak_ptr<State> weak = state;
    const std::weak_ptr<InterstitialAd> weakAd = ad;
    const std::string zoneId = ad->zoneId;
    // Fixed now, so a Configure during the show does not change how this ad's end is reported.
    const bool rewarded = state->Rewarded(zoneId);
    // The ad as the events name it: a shell with its zone once the adapter has let it go while it was up.
    auto named = [weakAd, zoneId] {
        AdPtr held = weakAd.lock();
        // Each call may build a new shell, so handlers should match a released ad by zoneId, not
        // by pointer.
        return held ? held : std::make_shared<InterstitialAd>(zoneId, SandboxAd());
    };
    ad->ad.Show({[weak, named] {
                     if (const auto s = weak.lock()) s->events.OnOpened.Invoke(named());
                 },
                 {},  // the plugin has no show-failure event
                 [weak, zoneId](const RewardItem& r) {
                     if (const auto s = weak.lock())
                         s->events.OnRewardGranted.Invoke(zoneId, true, r.type, static_cast<int>(r.amount));
                 },
                 [weak, named] {
                     if (const auto s = weak.lock()) s->events.OnClosed.Invoke(named());
                 },
                 [weak, zoneId, rewarded](bool completed) {
                     const auto s = weak.lock();
                     // Only a rewarded ad cut short reports here; a completed one is left to the
                     // reward callback above.
                     if (s && rewarded && !completed)
                         s->events.OnRewardGranted.Invoke(zoneId, false, "Reward", 0);
                 }});
    return true;
}

const std::string& Ads::AppId() const {
    return state->appId;
}

const AppOptions& Ads::Options() const {
    return state->options;
}

const std::vector<std::string>& Ads::Zones() const {
    return state->zones;
}

// The list grows with every request, so references to its elements may not outlast the next one.
const std::vector<Ads::Request>& Ads::Requests() const {
    return state->requests;
}

}  // namespace kolibri::adsdk::adcolony
