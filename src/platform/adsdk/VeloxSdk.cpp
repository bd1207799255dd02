/*
 * Runs ads by unit id and reports each start-up, load and show to the listener passed with that
 * call, translating sandbox error codes into the SDK's own enums. Full-screen ads sit in a map by
 * id, while banners share a single slot and answer through plain callbacks. Everything lives in
 * one State object that Advertisement owns and BannerApi reaches through its owner. Listeners are
 * held weakly throughout, so the caller must keep them alive for as long as it wants reports.
 */
#include "platform/adsdk/VeloxSdk.h"

#include <algorithm>
#include <cctype>

namespace kolibri::adsdk::velox {

// UNKNOWN leaves the switch for the final return, which also catches a value outside the enum.
// With no default label, compilers that check switches can point out an enumerator added later
// without a case.
std::string Name(InitializationError e) {
    switch (e) {
        case InitializationError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case InitializationError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

std::string Name(LoadError e) {
    switch (e) {
        case LoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case LoadError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case LoadError::NO_FILL:
            return "NO_FILL";
        case LoadError::TIMEOUT:
            return "TIMEOUT";
        case LoadError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

std::string Name(ShowError e) {
    switch (e) {
        case ShowError::NOT_READY:
            return "NOT_READY";
        case ShowError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case ShowError::ALREADY_SHOWING:
            return "ALREADY_SHOWING";
        case ShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case ShowError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

namespace {

// Several causes fold together here: a network error is reported as TIMEOUT, and any code without
// a case becomes INTERNAL_ERROR. The original text still reaches the listener as the message.
LoadError LoadErrorOf(const SdkError& e) {
    switch (e.code) {
        case ERROR_NO_FILL:
            return LoadError::NO_FILL;
        case ERROR_NETWORK:
            return LoadError::TIMEOUT;
        case ERROR_INVALID_REQUEST:
            return LoadError::INVALID_ARGUMENT;
        default:
            return LoadError::INTERNAL_ERROR;
    }
}

// Same scheme as LoadErrorOf, but not-ready gets its own value because it only has a counterpart
// among the show errors.
ShowError ShowErrorOf(const SdkError& e) {
    switch (e.code) {
        case ERROR_NOT_READY:
            return ShowError::NOT_READY;
        case ERROR_INVALID_REQUEST:
            return ShowError::INVALID_ARGUMENT;
        default:
            return ShowError::INTERNAL_ERROR;
    }
}

// Units are rewarded or not by their setting on the dashboard, which their name tells ("Rewarded_Android").
bool IsRewardedUnit(std::string id) {
    // Works on the by-value copy, so the caller's id keeps its case. Taking unsigned char matters:
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Rewarded_Android" becomes "rewarded_android" and matches; "Interstitial_Android" does not
    // and is loaded as an interstitial.
    return id.find("reward") != std::string::npos;
}

// Every listener call goes through the weak handle: a listener that is gone hears nothing.
template <class L, class Fn>
void Tell(const std::weak_ptr<L>& listener, Fn fn) {
    // The locked pointer keeps the listener alive until fn returns. fn runs at once, which is why
    // callers can pass lambdas that capture by reference.
    if (const auto l = listener.lock()) fn(*l);
}

}  // namespace

struct Advertisement::State {
    explicit State(AdSandbox& s) : sandbox(s) {}

    AdSandbox& sandbox;
    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    std::map<std::string, SandboxAd> ads;
    SandboxAd banner;
    BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
};

Advertisement::Advertisement(AdSandbox& sandbox) : state(std::make_shared<State>(sandbox)) {}

Advertisement::~Advertisement() = default;

void Advertisement::Initialize(const std::string& gameId, bool testMode,
                               std::weak_ptr<IInitializationListener> listener) {
    // Stored before the start is requested, so GameId and TestMode answer at once, whatever the
    // result turns out to be.
    state->gameId = gameId;
    state->testMode = testMode;
    // The start callback holds the state weakly, so it neither prolongs the state's life nor
    // touches it once the Advertisement is gone.
    const std::weak_ptr<State> weak = state;
    state->sandbox.StartSdk(NETWORK, [weak, listener, gameId](bool ok, const std::string& message) {
        const auto s = weak.lock();
        if (!s) return;
        // Checked inside the callback, so an empty id is reported by the same route as other
        // results. It leaves initialized untouched even when ok is true.
        if (gameId.empty())
            return Tell(listener, [](IInitializationListener& l) {
                l.OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "No game id.");
            });
        // Set before the listener is told, so a listener that calls isInitialized from
        // OnInitializationComplete already gets true.
        s->initialized = ok;
        Tell(listener, [&](IInitializationListener& l) {
            if (ok)
                l.OnInitializationComplete();
            else
                l.OnInitializationFailed(InitializationError::INTERNAL_ERROR, message);
        });
    });
}

bool Advertisement::isInitialized() const {
    return state->initialized;
}

bool Advertisement::TestMode() const {
    return state->testMode;
}

const std::string& Advertisement::GameId() const {
    return state->gameId;
}

void Advertisement::Load(const std::string& adUnitId, std::weak_ptr<ILoadListener> listener) {
    const AdFormat format = IsRewardedUnit(adUnitId) ? AdFormat::Rewarded : AdFormat::Interstitial;
    SandboxAd& ad = state->ads[adUnitId];
    // Each load replaces the ad kept for this id, and its callbacks carry the listener of this
    // call, not that of an earlier one.
    ad = state->sandbox.CreateAd(NETWORK, format, adUnitId);
    ad.Load({[listener, adUnitId] { Tell(listener, [&](ILoadListener& l) { l.OnAdLoaded(adUnitId); }); },
             [listener, adUnitId](const SdkError& e) {
                 Tell(listener,
                      [&](ILoadListener& l) { l.OnAdFailedToLoad(adUnitId, LoadErrorOf(e), e.message); });
             },
             {}});
}

void Advertisement::Show(const std::string& adUnitId, std::weak_ptr<IShowListener> listener) {
    SandboxAd& ad = state->ads[adUnitId];
    if (!ad) ad = state->sandbox.CreateAd(NETWORK, AdFormat::Interstitial, adUnitId);
    // The reward and closing slots stay empty: the end of a show is reported through the last one,
    // whose flag tells a completed ad from a skipped one.
    ad.Show({[listener, adUnitId] { Tell(listener, [&](IShowListener& l) { l.OnShowStart(adUnitId); }); },
             [listener, adUnitId](const SdkError& e) {
                 Tell(listener,
                      [&](IShowListener& l) { l.OnShowFailure(adUnitId, ShowErrorOf(e), e.message); });
             },
             {},
             {},
             [listener, adUnitId](bool completed) {
                 // This state is the completion result, not the Advertisement's member of the same
                 // name.
                 const auto state = completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
                 Tell(listener, [&](IShowListener& l) { l.OnShowComplete(adUnitId, state); });
             }});
}

void Advertisement::BannerApi::SetPosition(BannerPosition position) {
    // Only remembered here; Show reads it, so a banner already on screen keeps its place until the
    // next Show.
    owner.state->bannerPosition = position;
}

BannerPosition Advertisement::BannerApi::Position() const {
    return owner.state->bannerPosition;
}

void Advertisement::BannerApi::Load(const std::string& adUnitId, BannerLoadOptions options) {
    State& s = *owner.state;
    // There is one slot for all ids: after loading "A" and then "B", Show("A") finds the wrong id
    // and returns.
    s.banner = s.sandbox.CreateAd(NETWORK, AdFormat::Banner, adUnitId);
    s.banner.Load({options.loadCallback,
                   [error = options.errorCallback](const SdkError& e) {
                       // Calling an empty std::function throws, so a caller that gave no
                       // errorCallback needs this check.
                       if (error) error(e.message);
                   },
                   {}});
}

void Advertisement::BannerApi::Show(const std::string& adUnitId, BannerOptions options) {
    State& s = *owner.state;
    // Nothing loaded, or a different id loaded, ends the call without running any callback.
    if (!s.banner || s.banner.UnitId() != adUnitId) return;
    // Runs inside this call, before the sandbox is asked to show the banner.
    if (options.showCallback) options.showCallback();
    s.banner.ShowBanner({320, 50, s.bannerPosition == BannerPosition::TOP_CENTER, false},
                        {{}, options.clickCallback, {}});
}

void Advertisement::BannerApi::Hide(bool destroy) {
    State& s = *owner.state;
    s.banner.HideBanner();
    // A plain hide keeps the banner object for another Show; after destroy the slot is empty and
    // Load has to come first.
    if (destroy) s.banner = SandboxAd();
}

}  // namespace kolibri::adsdk::velox
