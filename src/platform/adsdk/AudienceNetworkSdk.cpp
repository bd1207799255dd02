#include "platform/adsdk/AudienceNetworkSdk.h"

#include "platform/core/Object.h"

namespace kolibri::adsdk::audience {

namespace detail {
// Lives as long as any callback of the sandbox: the ad object's handlers are reached through it, and only
// while the object exists, has not been disposed of and its registered owner lives.
struct Handlers {
    AdObject* self = nullptr;
    bool registered = false;
    std::weak_ptr<const void> owner;

    template <class T>
    T* Target() const {
        if (!self || self->Disposed() || (registered && owner.expired())) return nullptr;
        return static_cast<T*>(self);
    }
};
}  // namespace detail

namespace {

// A callback that calls one handler of the ad object, when there is one to call.
template <class T, class... Args>
auto Call(const std::shared_ptr<detail::Handlers>& h, std::function<void(Args...)> T::*member) {
    return [h, member](Args... args) {
        T* target = h->template Target<T>();
        if (!target || !(target->*member)) return;
        // A copy: a handler may dispose of its own ad object.
        const std::function<void(Args...)> handler = target->*member;
        handler(args...);
    };
}

}  // namespace

void AudienceNetworkAds::Initialize() {
    sandbox.StartSdk(NETWORK, [done = initialized](bool ok, const std::string&) { *done = ok; });
}

AdObject::AdObject(AdSandbox& sandbox, AdFormat format, const std::string& placement)
    : handlers(std::make_shared<detail::Handlers>()),
      ad(sandbox.CreateAd(NETWORK, format, placement)),
      placementId(placement) {
    handlers->self = this;
}

AdObject::~AdObject() {
    handlers->self = nullptr;
}

void AdObject::Register(const Object& owner) {
    handlers->registered = true;
    handlers->owner = owner.Life();
}

bool AdObject::IsValid() const {
    return ad.IsLoaded();
}

void AdObject::Dispose() {
    ad = SandboxAd();
}

// [SECTION] Banner

AdView::AdView(AdSandbox& sandbox, const std::string& placement, AdSize size)
    : AdObject(sandbox, AdFormat::Banner, placement),
      height(size == AdSize::BANNER_HEIGHT_50   ? 50
             : size == AdSize::BANNER_HEIGHT_90 ? 90
                                                : 250) {}

void AdObject::LoadAd() {
    if (!ad) return;
    const auto h = handlers;
    switch (ad.Format()) {
        case AdFormat::Banner:
            ad.Load({Call(h, &AdView::AdViewDidLoad),
                     [h](const SdkError& e) { Call(h, &AdView::AdViewDidFailWithError)(e.message); },
                     {}});
            break;
        case AdFormat::Interstitial:
            ad.Load({Call(h, &InterstitialAd::InterstitialAdDidLoad),
                     [h](const SdkError& e) {
                         Call(h, &InterstitialAd::InterstitialAdDidFailWithError)(e.message);
                     },
                     {}});
            break;
        case AdFormat::Rewarded:
            ad.Load({Call(h, &RewardedVideoAd::RewardedVideoAdDidLoad),
                     [h](const SdkError& e) {
                         Call(h, &RewardedVideoAd::RewardedVideoAdDidFailWithError)(e.message);
                     },
                     {}});
            break;
    }
}

bool AdView::Show(double y) {
    if (!ad) return false;
    shownAt = y;
    const auto h = handlers;
    // Anywhere below the top band counts as the bottom: the sandbox draws banners at one edge or the other.
    ad.ShowBanner({320, height, y < height, false},
                  {Call(h, &AdView::AdViewWillLogImpression), Call(h, &AdView::AdViewDidClick), {}});
    return true;
}

// [SECTION] Full-screen ads

InterstitialAd::InterstitialAd(AdSandbox& sandbox, const std::string& placement)
    : AdObject(sandbox, AdFormat::Interstitial, placement) {}

// A show that cannot happen is told by the result alone; one that fails later is not told at all.
bool InterstitialAd::Show() {
    if (!ad || !ad.IsLoaded()) return false;
    const auto h = handlers;
    ad.Show({Call(h, &InterstitialAd::InterstitialAdWillLogImpression),
             {},
             {},
             Call(h, &InterstitialAd::InterstitialAdDidClose),
             {}});
    return true;
}

RewardedVideoAd::RewardedVideoAd(AdSandbox& sandbox, const std::string& placement)
    : AdObject(sandbox, AdFormat::Rewarded, placement) {}

bool RewardedVideoAd::Show() {
    if (!ad || !ad.IsLoaded()) return false;
    const auto h = handlers;
    ad.Show({Call(h, &RewardedVideoAd::RewardedVideoAdWillLogImpression),
             {},
             {},  // the completion comes with the close, in its place
             Call(h, &RewardedVideoAd::RewardedVideoAdDidClose),
             [h](bool completed) {
                 if (completed) Call(h, &RewardedVideoAd::RewardedVideoAdComplete)();
             }});
    return true;
}

}  // namespace kolibri::adsdk::audience
