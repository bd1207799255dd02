/*
 * Keeps ads and banners by placement id and reports all of them through one Events object, so
 * handlers tell placements apart by the id or the text they receive. Loading creates the ad
 * object, and playing or showing then works on the stored one. The callbacks reach Events by
 * reference, so each checks first that the State holding it still exists.
 */
#include "platform/adsdk/VungleSdk.h"

namespace kolibri::adsdk::vungle {

// The SDK's state. The sandbox's callbacks hold it weakly: it owns the ad objects whose callbacks they are.
struct Vungle::State {
    explicit State(AdSandbox& s) : sandbox(s) {}

    AdSandbox& sandbox;
    // Lives inside State, so the references that callbacks keep to it are valid exactly as long as
    // their weak handle has not expired.
    Events events;
    bool initialized = false;
    std::map<std::string, SandboxAd> ads;
    struct Banner {
        SandboxAd ad;
        VungleBannerSize size = VungleBannerSize::VungleAdSizeBanner;
        VungleBannerPosition position = VungleBannerPosition::BottomCenter;
    };
    std::map<std::string, Banner> banners;
};

namespace {

// An event of the SDK, fired later with these arguments, if the SDK is still there.
template <class Member, class... Args>
auto Fire(const std::weak_ptr<void>& weak, Events& events, Member member, Args... args) {
    return [weak, &events, member, args...] {
        if (!weak.expired()) (events.*member).Invoke(args...);
    };
}

}  // namespace

// state is declared before events in the class and therefore initialized first; swapping the two
// would bind events through an unset pointer.
Vungle::Vungle(AdSandbox& sandbox) : state(std::make_shared<State>(sandbox)), events(state->events) {}

Vungle::~Vungle() = default;

void Vungle::init(const std::string& appId) {
    if (appId.empty()) return;
    const std::weak_ptr<State> weak = state;
    state->sandbox.StartSdk(NETWORK, [weak](bool ok, const std::string&) {
        const auto s = weak.lock();
        // A failed start fires no event and leaves isInitialized false.
        if (!s || !ok) return;
        // Set before the event, so a handler that asks isInitialized gets true.
        s->initialized = true;
        s->events.onInitializeEvent.Invoke();
    });
}

bool Vungle::isInitialized() const {
    return state->initialized;
}

void Vungle::loadAd(const std::string& placementId) {
    // A new ad for every load: one still on screen goes on reporting its show.
    SandboxAd& ad = state->ads[placementId];
    ad = state->sandbox.CreateAd(NETWORK, AdFormat::Rewarded, placementId);
    const std::weak_ptr<void> weak = state;
    Events& e = state->events;
    // The same event announces both directions: true when the ad has loaded, false when the third
    // slot reports that it can no longer be played. A failed load goes to onErrorEvent instead.
    ad.Load({Fire(weak, e, &Events::adPlayableEvent, placementId, true),
             [weak, &e, placementId](const SdkError& error) {
                 // For placement "P1" and message "no fill" the text reads "Placement P1 failed to
                 // load: no fill". The id appears only inside this text.
                 if (!weak.expired())
                     e.onErrorEvent.Invoke("Placement " + placementId + " failed to load: " + error.message);
             },
             Fire(weak, e, &Events::adPlayableEvent, placementId, false)});
}

bool Vungle::isAdvertAvailable(const std::string& placementId) const {
    const auto it = state->ads.find(placementId);
    return it != state->ads.end() && it->second.IsLoaded();
}

void Vungle::playAd(const std::string& placementId) {
    SandboxAd& ad = state->ads[placementId];
    // A placement that was never loaded has an empty handle here, so it gets an ad object for Show
    // to act on.
    if (!ad) ad = state->sandbox.CreateAd(NETWORK, AdFormat::Rewarded, placementId);
    const std::weak_ptr<void> weak = state;
    Events& e = state->events;
    ad.Show({Fire(weak, e, &Events::onAdStartedEvent, placementId),
             [weak, &e, placementId](const SdkError& error) {
                 if (!weak.expired())
                     e.onErrorEvent.Invoke("Placement " + placementId + " failed to play: " + error.message);
             },
             [weak, &e, placementId](const RewardItem&) {
                 // The reward's type and amount are dropped; handlers learn only which placement
                 // earned it.
                 if (!weak.expired()) e.onAdRewardedEvent.Invoke(placementId);
             },
             Fire(weak, e, &Events::onAdEndEvent, placementId),
             {}});
}

void Vungle::loadBanner(const std::string& placementId, VungleBannerSize size,
                        VungleBannerPosition position) {
    // Loading a placement again reuses its entry and replaces the ad, size and position.
    State::Banner& banner = state->banners[placementId];
    banner.ad = state->sandbox.CreateAd(NETWORK, AdFormat::Banner, placementId);
    // Size and position wait here until showBanner reads them.
    banner.size = size;
    banner.position = position;
    const std::weak_ptr<void> weak = state;
    Events& e = state->events;
    banner.ad.Load({Fire(weak, e, &Events::adPlayableEvent, placementId, true),
                    [weak, &e, placementId](const SdkError& error) {
                        if (!weak.expired())
                            e.onErrorEvent.Invoke("Banner placement " + placementId +
                                                  " failed to load: " + error.message);
                    },
                    {}});
}

void Vungle::showBanner(const std::string& placementId) {
    const auto it = state->banners.find(placementId);
    if (it == state->banners.end()) return;
    State::Banner& banner = it->second;
    // Picks both dimensions together: a leaderboard is 728 by 90, the other size 320 by 50.
    const bool leaderboard = banner.size == VungleBannerSize::VungleAdSizeBannerLeaderboard;
    const BannerPlacement placement{leaderboard ? 728 : 320, leaderboard ? 90 : 50,
                                    banner.position == VungleBannerPosition::TopCenter, false};
    // The first slot below stays empty, so a banner being seen raises no event, unlike a click or
    // the closing of its page.
    const std::weak_ptr<void> weak = state;
    Events& e = state->events;
    // Its page closing ends the banner's view.
    banner.ad.ShowBanner(placement, {{},
                                     Fire(weak, e, &Events::onAdClickEvent, placementId),
                                     Fire(weak, e, &Events::onAdEndEvent, placementId)});
}

void Vungle::closeBanner(const std::string& placementId) {
    // Removes the ad with its settings; an unknown placement is ignored, and showBanner does
    // nothing until loadBanner runs again.
    state->banners.erase(placementId);
}

bool Vungle::BannerOpen(const std::string& placementId) const {
    // Tests for the entry, not for what is on screen: true from loadBanner until closeBanner, even
    // before showBanner or after a failed load.
    return state->banners.count(placementId) > 0;
}

}  // namespace kolibri::adsdk::vungle
