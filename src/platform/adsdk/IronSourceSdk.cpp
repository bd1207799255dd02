/*
 * Turns calls on one agent into loads and shows of three sandbox ads, and their callbacks back
 * into SDK-wide events. The agent, its callbacks and the public event list share one State, which
 * holds a single slot per ad kind, so a new load replaces the ad before it. Banners and
 * interstitials load when asked. Rewarded videos wait until the SDK has started, then load again
 * after each close or failed show, with two flags keeping loads from overlapping.
 */
#include "platform/adsdk/IronSourceSdk.h"

namespace kolibri::adsdk::ironsource {

// The agent's state. The sandbox's callbacks hold it weakly: it owns the ad objects whose callbacks they are.
struct IronSourceAgent::State : std::enable_shared_from_this<State> {
    explicit State(AdSandbox& s) : sandbox(s) {}

    // Held by reference, so the sandbox must outlive the calls made on the agent.
    AdSandbox& sandbox;
    Events events;
    std::vector<std::pair<std::string, AdUnit>> inits;
    // `starting` is set by the first start and not cleared, so later init calls don't start the
    // SDK again; `started` turns true only when the sandbox reports success.
    bool starting = false, started = false, paused = false;
    bool rewardedWanted = false;  // started for rewarded video: videos load by themselves
    SandboxAd banner, interstitial, rewarded;
    bool rewardedLoading = false, rewardedAvailable = false;

    // Works only once a shared_ptr owns the State, so it can't be used from the constructor.
    std::weak_ptr<State> Weak() { return weak_from_this(); }

    static IronSourceError ErrorOf(const SdkError& e) { return {e.code, e.message}; }

    void Start() {
        starting = true;
        sandbox.StartSdk(NETWORK, [weak = Weak()](bool ok, const std::string&) {
            // The lock also keeps the State alive to the end of the callback if a handler destroys
            // the agent.
            const auto s = weak.lock();
            if (!s || !ok) return;  // a failed start stays silent: nothing loads
            // Set before the event, so a handler may ask for a rewarded video at once; the load
            // below then finds one under way and does nothing.
            s->started = true;
            s->events.onSdkInitializationCompletedEvent.Invoke();
            if (s->rewardedWanted) s->LoadRewarded();
        });
    }

    // Announces changes only: a repeated value raises no event.
    void SetAvailable(bool available) {
        if (available == rewardedAvailable) return;
        rewardedAvailable = available;
        events.onRewardedVideoAvailabilityChangedEvent.Invoke(available);
    }

    void LoadRewarded() {
        // Before the start this is a silent no-op; the start callback makes up for it when a
        // rewarded video is wanted.
        if (!started || rewardedLoading || rewardedAvailable) return;
        rewardedLoading = true;
        rewarded = sandbox.CreateAd(NETWORK, AdFormat::Rewarded, REWARDED_PLACEMENT);
        const auto weak = Weak();
        rewarded.Load({[weak] {
                           if (const auto s = weak.lock()) {
                               s->rewardedLoading = false;
                               s->SetAvailable(true);
                           }
                       },
                       [weak](const SdkError&) {
                           if (const auto s = weak.lock()) {
                               s->rewardedLoading = false;
                               s->rewardedAvailable = false;
                               // Raised directly: the flag is already false while a video loads,
                               // so SetAvailable would swallow the news of the failure. No retry
                               // follows by itself.
                               s->events.onRewardedVideoAvailabilityChangedEvent.Invoke(false);
                           }
                       },
                       [weak] {
                           if (const auto s = weak.lock()) s->SetAvailable(false);
                       }});
    }
};

// `events` refers into the State, which works because the header declares `state` first and so it
// is built first.
IronSourceAgent::IronSourceAgent(AdSandbox& sandbox)
    : state(std::make_shared<State>(sandbox)), events(state->events) {}

IronSourceAgent::~IronSourceAgent() = default;

// Records the call even with an empty key, which starts nothing. If Interstitial is started first
// and RewardedVideo before the SDK is up, the second call only sets `rewardedWanted`, and the
// start callback loads the video; once up, it loads right here.
void IronSourceAgent::init(const std::string& appKey, AdUnit adUnit) {
    state->inits.emplace_back(appKey, adUnit);
    if (appKey.empty()) return;
    if (adUnit == AdUnit::RewardedVideo) state->rewardedWanted = true;
    if (!state->starting) state->Start();
    if (adUnit == AdUnit::RewardedVideo) state->LoadRewarded();
}

const std::vector<std::pair<std::string, AdUnit>>& IronSourceAgent::InitCalls() const {
    return state->inits;
}

// Only recorded for Paused(); loads, shows and events don't depend on it.
void IronSourceAgent::onApplicationPause(bool paused) {
    state->paused = paused;
}

bool IronSourceAgent::Paused() const {
    return state->paused;
}

// Sizes come out as 320x50, 320x90 for Large and 300x250 for Rectangle. A banner already up is
// released by the assignment.
void IronSourceAgent::loadBanner(BannerSize size, BannerPosition position) {
    const int height = size == BannerSize::Banner ? 50 : size == BannerSize::Large ? 90 : 250;
    const int width = size == BannerSize::Rectangle ? 300 : 320;
    state->banner = state->sandbox.CreateAd(NETWORK, AdFormat::Banner, BANNER_PLACEMENT);
    const std::weak_ptr<State> weak = state;
    // Makes a callback for any event without arguments, picked by member pointer.
    auto fire = [weak](auto member) {
        return [weak, member] {
            if (const auto s = weak.lock()) (s->events.*member).Invoke();
        };
    };
    state->banner.Load({fire(&Events::onBannerAdLoadedEvent),
                        [weak](const SdkError& e) {
                            if (const auto s = weak.lock())
                                s->events.onBannerAdLoadFailedEvent.Invoke(State::ErrorOf(e));
                        },
                        {}});
    // Asked for right after the load starts: the sandbox holds the banner back until it has
    // loaded.
    state->banner.ShowBanner({width, height, position == BannerPosition::Top, false},
                             {{},
                              [weak] {
                                  if (const auto s = weak.lock()) {
                                      // One tap raises two events, as the landing page opens with
                                      // the click; its closing raises the dismissal.
                                      s->events.onBannerAdClickedEvent.Invoke();
                                      s->events.onBannerAdScreenPresentedEvent.Invoke();
                                  }
                              },
                              fire(&Events::onBannerAdScreenDismissedEvent)});
}

void IronSourceAgent::destroyBanner() {
    state->banner = SandboxAd();
}

// True from loadBanner on, even while the banner is loading or after its load failed.
bool IronSourceAgent::HasBanner() const {
    return static_cast<bool>(state->banner);
}

void IronSourceAgent::loadInterstitial() {
    state->interstitial = state->sandbox.CreateAd(NETWORK, AdFormat::Interstitial, INTERSTITIAL_PLACEMENT);
    const std::weak_ptr<State> weak = state;
    state->interstitial.Load({[weak] {
                                  if (const auto s = weak.lock())
                                      s->events.onInterstitialAdReadyEvent.Invoke();
                              },
                              [weak](const SdkError& e) {
                                  if (const auto s = weak.lock())
                                      s->events.onInterstitialAdLoadFailedEvent.Invoke(State::ErrorOf(e));
                              },
                              {}});
}

bool IronSourceAgent::isInterstitialReady() const {
    return state->interstitial.IsLoaded();
}

void IronSourceAgent::showInterstitial() {
    // With an empty slot the show goes to a new ad that was not loaded, so it still passes through
    // the listener below.
    if (!state->interstitial)
        state->interstitial =
            state->sandbox.CreateAd(NETWORK, AdFormat::Interstitial, INTERSTITIAL_PLACEMENT);
    const std::weak_ptr<State> weak = state;
    state->interstitial.Show({[weak] {
                                  if (const auto s = weak.lock()) {
                                      s->events.onInterstitialAdOpenedEvent.Invoke();
                                      s->events.onInterstitialAdShowSucceededEvent.Invoke();
                                  }
                              },
                              [weak](const SdkError& e) {
                                  if (const auto s = weak.lock())
                                      s->events.onInterstitialAdShowFailedEvent.Invoke(State::ErrorOf(e));
                              },
                              {},
                              [weak] {
                                  if (const auto s = weak.lock())
                                      s->events.onInterstitialAdClosedEvent.Invoke();
                              },
                              {}});
}

// Follows the delivered events rather than asking the ad, unlike isInterstitialReady.
bool IronSourceAgent::isRewardedVideoAvailable() const {
    return state->rewardedAvailable;
}

void IronSourceAgent::loadRewardedVideo() {
    state->LoadRewarded();
}

void IronSourceAgent::showRewardedVideo() {
    if (!state->rewarded)
        state->rewarded = state->sandbox.CreateAd(NETWORK, AdFormat::Rewarded, REWARDED_PLACEMENT);
    // Must come before the reloads below: while the flag is true, LoadRewarded returns without
    // loading.
    state->SetAvailable(false);
    const std::weak_ptr<State> weak = state;
    state->rewarded.Show({[weak] {
                              if (const auto s = weak.lock()) s->events.onRewardedVideoAdOpenedEvent.Invoke();
                          },
                          [weak](const SdkError& e) {
                              if (const auto s = weak.lock()) {
                                  s->events.onRewardedVideoAdShowFailedEvent.Invoke(State::ErrorOf(e));
                                  s->LoadRewarded();
                              }
                          },
                          [weak](const RewardItem& r) {
                              // The amount loses its fraction: 1.0 pays 1, and 2.7 would pay 2.
                              if (const auto s = weak.lock())
                                  s->events.onRewardedVideoAdRewardedEvent.Invoke(
                                      Placement{REWARDED_PLACEMENT, r.type, static_cast<int>(r.amount)});
                          },
                          [weak] {
                              if (const auto s = weak.lock()) {
                                  s->events.onRewardedVideoAdClosedEvent.Invoke();
                                  s->LoadRewarded();  // the next video loads by itself
                              }
                          },
                          {}});
}

}  // namespace kolibri::adsdk::ironsource
