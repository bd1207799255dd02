/*
 * Keeps one ad object per ad unit id and turns what the sandbox reports about it into SDK-wide
 * events that carry the id. Banners live in slots that CreateBanner makes and the other banner
 * calls look up. Interstitials and rewarded ads share Load and AdFor, each kind with its own map
 * and event channels. Callbacks capture the shared Channels block and copies of the id, not the
 * MaxSdk, so a late report still has valid channels to go to.
 */
#include "platform/adsdk/MaxSdk.h"

namespace kolibri::adsdk::max {
namespace {

ErrorInfo ErrorOf(const SdkError& e) {
    return {e.code, e.message};
}

AdInfo InfoOf(const std::string& adUnitId) {
    return AdInfo{adUnitId};
}

// The load events of one ad, on the channels of its kind; they outlive the SDK object itself.
template <class Callbacks>
LoadListener LoadTo(std::shared_ptr<void> keep, Callbacks& callbacks, const std::string& adUnitId) {
    // The reference points into the block that keep owns, so both lambdas must hold keep for
    // callbacks to stay valid.
    return {[keep, &callbacks, adUnitId] { callbacks.OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId)); },
            [keep, &callbacks, adUnitId](const SdkError& e) {
                callbacks.OnAdLoadFailedEvent.Invoke(adUnitId, ErrorOf(e));
            },
            {}};
}

}  // namespace

void MaxSdk::InitializeSdk() {
    // A local copy lets the lambda own the channels without capturing this.
    const std::shared_ptr<Channels> c = channels;
    if (sdkKey.empty()) return;  // MAX refuses to start without its SDK key
    sandbox.StartSdk(NETWORK,
                     [c](bool ok, const std::string&) { c->initialized.Invoke(SdkConfiguration{ok}); });
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // A repeated id reuses its slot, so everything in it is set afresh. The background goes back
    // to false, which means a colour has to be set after this call, not before it.
    BannerSlot& slot = banners[adUnitId];
    slot.ad = sandbox.CreateAd(NETWORK, AdFormat::Banner, adUnitId);
    slot.position = position;
    slot.whiteBackground = false;
    slot.ad.Load(LoadTo(channels, channels->banner, adUnitId));
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    const auto it = banners.find(adUnitId);
    // All four components must reach 1: {1, 1, 1, 1} gives true, {1, 1, 1, 0.5} gives false.
    // ShowBanner reads the flag, so a change reaches the screen with the next show.
    if (it != banners.end())
        it->second.whiteBackground = color.r >= 1.0f && color.g >= 1.0f && color.b >= 1.0f && color.a >= 1.0f;
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    const auto it = banners.find(adUnitId);
    // Looking up with find rather than [] keeps an unknown id from leaving an empty slot behind.
    if (it == banners.end()) return;
    BannerSlot& slot = it->second;
    const BannerPlacement placement{320, 50, slot.position == BannerPosition::TopCenter,
                                    slot.whiteBackground};
    const std::shared_ptr<Channels> c = channels;
    slot.ad.ShowBanner(placement,
                       {[c, adUnitId] { c->banner.OnAdRevenuePaidEvent.Invoke(adUnitId, InfoOf(adUnitId)); },
                        [c, adUnitId] {
                            // One tap gives two events, the click first and then the opening of
                            // the page; the collapse arrives separately.
                            c->banner.OnAdClickedEvent.Invoke(adUnitId, InfoOf(adUnitId));
                            c->banner.OnAdExpandedEvent.Invoke(adUnitId, InfoOf(adUnitId));
                        },
                        [c, adUnitId] { c->banner.OnAdCollapsedEvent.Invoke(adUnitId, InfoOf(adUnitId)); }});
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    const auto it = banners.find(adUnitId);
    if (it != banners.end()) it->second.ad.HideBanner();
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    // Drops the ad together with its position and background; until CreateBanner runs again, the
    // other banner calls return early for this id.
    banners.erase(adUnitId);
}

SandboxAd& MaxSdk::AdFor(std::map<std::string, SandboxAd>& ads, AdFormat format,
                         const std::string& adUnitId) {
    SandboxAd& ad = ads[adUnitId];
    // An id that was never loaded has just been added with an empty handle, so an ad is created
    // for Show to act on. An existing ad is kept, since replacing it would lose what was loaded.
    if (!ad) ad = sandbox.CreateAd(NETWORK, format, adUnitId);
    return ad;
}

void MaxSdk::Load(std::map<std::string, SandboxAd>& ads, AdFormat format, const std::string& adUnitId) {
    // A new ad object for every load: one still on screen goes on reporting its show.
    SandboxAd& ad = ads[adUnitId];
    ad = sandbox.CreateAd(NETWORK, format, adUnitId);
    // Any format but Interstitial reports on the rewarded channels, so the map and the format
    // passed in must belong to the same kind.
    if (format == AdFormat::Interstitial)
        ad.Load(LoadTo(channels, channels->interstitial, adUnitId));
    else
        ad.Load(LoadTo(channels, channels->rewarded, adUnitId));
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(interstitials, AdFormat::Interstitial, adUnitId);
}

bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) const {
    const auto it = interstitials.find(adUnitId);
    return it != interstitials.end() && it->second.IsLoaded();
}

void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
    const std::shared_ptr<Channels> c = channels;
    // Captured by value below, because the callbacks can run after the caller's id string is gone.
    const AdInfo info = InfoOf(adUnitId);
    AdFor(interstitials, AdFormat::Interstitial, adUnitId)
        .Show({[c, info] { c->interstitial.OnAdDisplayedEvent.Invoke(info.adUnitIdentifier, info); },
               [c, info](const SdkError& e) {
                   c->interstitial.OnAdDisplayFailedEvent.Invoke(info.adUnitIdentifier, ErrorOf(e), info);
               },
               {},
               [c, info] { c->interstitial.OnAdHiddenEvent.Invoke(info.adUnitIdentifier, info); },
               {}});
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(rewardedAds, AdFormat::Rewarded, adUnitId);
}

bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    const auto it = rewardedAds.find(adUnitId);
    return it != rewardedAds.end() && it->second.IsLoaded();
}

void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
    const std::shared_ptr<Channels> c = channels;
    const AdInfo info = InfoOf(adUnitId);
    AdFor(rewardedAds, AdFormat::Rewarded, adUnitId)
        .Show({[c, info] {
                   // Displayed comes before revenue, and both come from the same start signal;
                   // interstitials have no revenue event.
                   c->rewarded.OnAdDisplayedEvent.Invoke(info.adUnitIdentifier, info);
                   c->rewarded.OnAdRevenuePaidEvent.Invoke(info.adUnitIdentifier, info);
               },
               [c, info](const SdkError& e) {
                   c->rewarded.OnAdDisplayFailedEvent.Invoke(info.adUnitIdentifier, ErrorOf(e), info);
               },
               [c, info](const RewardItem& r) {
                   // The sandbox's reward type becomes the label, and the amount is converted to
                   // the int that Reward holds.
                   c->rewarded.OnAdReceivedRewardEvent.Invoke(
                       info.adUnitIdentifier, Reward{r.type, static_cast<int>(r.amount)}, info);
               },
               [c, info] { c->rewarded.OnAdHiddenEvent.Invoke(info.adUnitIdentifier, info); },
               {}});
}

}  // namespace kolibri::adsdk::max
