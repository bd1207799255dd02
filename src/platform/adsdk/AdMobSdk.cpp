/*
 * Maps the AdMob-style classes onto sandbox ads. Each ad object creates one sandbox ad in its
 * constructor, and LoadAd and Show hand it listeners that forward to the object's channels. Those
 * listeners hold the channels by shared pointer, so a close that arrives after the ad object is
 * gone still has somewhere to go.
 */
#include "platform/adsdk/AdMobSdk.h"

namespace kolibri::adsdk::admob {
namespace {

AdError ErrorOf(const SdkError& e) {
    return {e.code, e.message};
}

// Every load event goes to the channels of the object that asked; they outlive the object itself.
template <class C>
LoadListener LoadTo(const std::shared_ptr<C>& channels) {
    // Loaded and failed are forwarded; the last slot stays empty, so handlers hear nothing of an
    // expiry.
    return {[channels] { channels->loaded.Invoke(); },
            [channels](const SdkError& e) { channels->failedToLoad.Invoke(ErrorOf(e)); },
            {}};
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    sandbox.StartSdk(NETWORK, [done = std::move(done)](bool ok, const std::string&) {
        // An empty callback is allowed, and the failure text is dropped: only the ready flag is
        // passed on.
        if (done) done(InitializationStatus{ok});
    });
}

BannerView::BannerView(AdSandbox& sandbox, const std::string& adUnitId, AdSize s, AdPosition p)
    : ad(sandbox.CreateAd(NETWORK, AdFormat::Banner, adUnitId)), size(s), position(p) {}

void BannerView::LoadAd(const AdRequest&) {
    ad.Load(LoadTo(channels));
}

void BannerView::Show() {
    // The sandbox takes the position as a flag, true for Top.
    const BannerPlacement placement{size.width, size.height, position == AdPosition::Top, false};
    ad.ShowBanner(placement,
                  {{}, [c = channels] { c->opening.Invoke(); }, [c = channels] { c->closed.Invoke(); }});
}

void BannerView::Hide() {
    ad.HideBanner();
}

InterstitialAd::InterstitialAd(AdSandbox& sandbox, const std::string& adUnitId)
    : ad(sandbox.CreateAd(NETWORK, AdFormat::Interstitial, adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    ad.Load(LoadTo(channels));
}

void InterstitialAd::Show() {
    // The second slot, where RewardedAd forwards its show error, stays empty here.
    ad.Show({[c = channels] { c->opening.Invoke(); }, {}, {}, [c = channels] { c->closed.Invoke(); }, {}});
}

RewardedAd::RewardedAd(AdSandbox& sandbox, const std::string& adUnitId)
    : ad(sandbox.CreateAd(NETWORK, AdFormat::Rewarded, adUnitId)) {}

void RewardedAd::LoadAd(const AdRequest&) {
    ad.Load(LoadTo(channels));
}

void RewardedAd::Show() {
    ad.Show({[c = channels] { c->opening.Invoke(); },
             [c = channels](const SdkError& e) { c->failedToShow.Invoke(ErrorOf(e)); },
             [c = channels](const RewardItem& r) {
                 // Reward takes the amount first and the type second.
                 c->userEarnedReward.Invoke(Reward{r.amount, r.type});
             },
             [c = channels] { c->closed.Invoke(); },
             {}});
}

}  // namespace kolibri::adsdk::admob
